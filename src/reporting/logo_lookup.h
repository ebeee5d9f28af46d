#pragma once
#include <QString>

namespace velmora::reporting {

// The logo of a print: "Logo.BMP"/"Logo.bmp", then the company's "<kodu>.BMP"/"<kodu>.bmp",
// each looked up under the data root and then the program folder; the last file found stands,
// so the company's logo wins over the generic one. A company code that is not a well-formed
// code is never put into a path. Empty when no file exists.
QString findLogo(const QString& companyCode);

} // namespace velmora::reporting
