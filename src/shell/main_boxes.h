#pragma once
#include <QString>
#include <functional>

namespace velmora::shell {

// The main window's login boxes, company code and working year, as the company windows use
// them: a picked or saved company goes into the code box, a new company is saved under the
// typed year. The main window installs its accessors when it is built; without one (before
// start-up, or a test without it) the code and the year read empty and writes go nowhere.
class MainBoxes {
public:
    struct Access {
        std::function<QString()> companyCode;
        std::function<void(const QString&)> setCompanyCode;
        std::function<QString()> yearText;
    };

    static void install(Access access);
    static void clear();

    static QString companyCode();
    static void setCompanyCode(const QString& code);
    static QString yearText();
};

} // namespace velmora::shell
