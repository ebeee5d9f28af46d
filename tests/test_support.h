#pragma once
#include <gtest/gtest.h>
#include <cctype>
#include <string>

namespace velmora::test {

// Names a parameterised case after its `name` member, so a failing row reads as its name.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        std::string out;
        for (char c : std::string(info.param.name))
            out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
        return out + "_" + std::to_string(info.index);
    }
};

} // namespace velmora::test
