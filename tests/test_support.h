#pragma once
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace velmora::test {

// The first member of every parameterised case: its readable name. GoogleTest prints a case
// by this name (through operator<<) instead of the bytes of the struct.
struct NamedCase {
    const char* name;

    friend std::ostream& operator<<(std::ostream& os, const NamedCase& c) { return os << c.name; }
};

// A case name as a test name: Turkish letters spelt in ASCII, every other character that a
// test name may not hold an underscore, runs of them one ("11 kuruş" → "11_kurus").
inline std::string testNameOf(const char* name)
{
    static const struct {
        const char* utf8;
        char ascii;
    } kTurkish[] = {{"ç", 'c'}, {"Ç", 'C'}, {"ğ", 'g'}, {"Ğ", 'G'}, {"ı", 'i'}, {"İ", 'I'},
                    {"ö", 'o'}, {"Ö", 'O'}, {"ş", 's'}, {"Ş", 'S'}, {"ü", 'u'}, {"Ü", 'U'}};
    std::string out;
    const std::string in(name ? name : "");
    for (size_t i = 0; i < in.size();) {
        char c = '_';
        size_t step = 1;
        const unsigned char u = static_cast<unsigned char>(in[i]);
        if (u < 0x80 && std::isalnum(u)) {
            c = in[i];
        } else {
            for (const auto& t : kTurkish)
                if (in.compare(i, std::char_traits<char>::length(t.utf8), t.utf8) == 0) {
                    c = t.ascii;
                    step = std::char_traits<char>::length(t.utf8);
                    break;
                }
            // Skip the rest of any other UTF-8 sequence.
            if (c == '_' && u >= 0xC0)
                while (i + step < in.size() && (static_cast<unsigned char>(in[i + step]) & 0xC0) == 0x80)
                    ++step;
        }
        if (!(c == '_' && (out.empty() || out.back() == '_')))
            out += c;
        i += step;
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

// Names a parameterised case after its `name` member, so ctest lists it as
// "Suite/Test.Check/its_name", the same in every run.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        return testNameOf(info.param.name);
    }
};

} // namespace velmora::test
