/*
 * Converts the print service's three result enumerations to and from their wire texts through
 * three lookup tables, where an enumerator's integer value is its text's position plus one. Text
 * to enum scans a table for an exact, case-sensitive match and yields 0 when none matches. Enum to
 * text yields an empty string for 0 or any value past the table's end, so a round trip holds for
 * values 1 through N.
 */
#include "Common/WebService/PrintService/PrintServiceResults.h"

#include <array>

namespace {

// Position i holds the text of service result i + 1: "OK" is 1, "JobNotFound" is 7, "Error" is 41.
constexpr std::array<std::string_view, 41> kServiceResultTexts{
    "OK",
    "InitializeError",
    "OutOfMemory",
    "ExceedClientCount",
    "DuplicateClientUniqueId",
    "HostNotAllowed",
    "JobNotFound",
    "JobOperationNotAllowed",
    "AlreadyRipped",
    "InvalidJobStatus",
    "ScheduleOperationError",
    "ScheduleColorManagementError",
    "ScheduleFontDownloadError",
    "FileNotFound",
    "FileLockError",
    "IniFileError",
    "DiskFull",
    "UnknownUserName",
    "UserAlreadyExist",
    "BadUserName",
    "BadPassword",
    "PasswordMismatch",
    "ExceedUserCount",
    "TooLongUserName",
    "TooLongPassword",
    "BadUserComment",
    "PatliteDefAccess",
    "UnknownPatlite",
    "PatliteAlreadyExist",
    "PatliteBadHost",
    "StopScheduling",
    "CategoryExisted",
    "CategorySelected",
    "AppleTalkNeedRebootAfp",
    "AppleTalkNeedRebootDriver",
    "CollectLogDuplicated",
    "JobProcError",
    "TagAlreadyExist",
    "ExceedTagCount",
    "RequestDuplicated",
    "Error",
};

// Resource results are numbered the same way: "OK" is 1, "Error" is 2 and "IccVersionError" is 51,
// so the order here has to follow the enum's values.
constexpr std::array<std::string_view, 51> kResourceResultTexts{
    "OK",
    "Error",
    "RscSetMaxEntry",
    "RscMaxEntry",
    "RscSetNotExist",
    "RscExist",
    "RscNotExist",
    "RscModifyNG",
    "RscUsing",
    "DiskFull",
    "IllegalData",
    "RscLocked",
    "PatternNotExist",
    "UnmatchPatch",
    "UnknError",
    "Unsupperted",
    "Aborted",
    "AllocateError",
    "InifileError",
    "PressCovNonR",
    "PressCovNonG",
    "PressCovNonB",
    "PressCovNonW",
    "PressCovNonC",
    "PressCovNonM",
    "PressCovNonY",
    "PressCovNonK",
    "PrinterCovNonW",
    "PrinterCovNonC",
    "PrinterCovNonM",
    "PrinterCovNonY",
    "PrinterCovNonK",
    "PressNumberDifferent",
    "PrinterNumberDifferent",
    "IllegalParam",
    "IllegalProfile",
    "ReadError",
    "WriteError",
    "DataError",
    "IllegalDataFormat",
    "AdditionalCMYK",
    "InndevDataError",
    "OutdevDataError",
    "RetryError",
    "RetryErrorDetail",
    "IccMwpError",
    "FileCannotFeedBack",
    "MesfileError",
    "FbdeltaeToomuch",
    "FbprofFormatError",
    "IccVersionError",
};

// CMS resource results, numbered 1 to 6 in the same way.
constexpr std::array<std::string_view, 6> kCmsResResultTexts{
    "OK", "Error", "RscExist", "CalibTrayAssignError", "CalibStockAssignError", "CalibPrtPapsizeTooSmall",
};

// A linear scan, so the cost grows with the table, and the first match wins. It returns 0 when
// nothing matches, the empty string included.
template <std::size_t N>
int numberOf(const std::array<std::string_view, N>& texts, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (texts[i] == text) return static_cast<int>(i) + 1;
  return 0;
}

template <std::size_t N>
std::string textOf(const std::array<std::string_view, N>& texts, int value) {
  // Rejects 0, negatives and values above N before indexing, for example 42 for the service table,
  // so the index always lies within the table.
  if (value < 1 || value > static_cast<int>(N)) return {};
  return std::string(texts[static_cast<std::size_t>(value) - 1]);
}

}  // namespace

// Unknown text becomes the enumerator with value 0, not "Error".
PrintService_ServiceResult PrintService_ServiceResult_enumFromString(std::string_view text) {
  return static_cast<PrintService_ServiceResult>(numberOf(kServiceResultTexts, text));
}

std::string PrintService_ServiceResult_stringFromEnum(PrintService_ServiceResult value) {
  return textOf(kServiceResultTexts, static_cast<int>(value));
}

PrintService_ResourceResult PrintService_ResourceResult_enumFromString(std::string_view text) {
  return static_cast<PrintService_ResourceResult>(numberOf(kResourceResultTexts, text));
}

std::string PrintService_ResourceResult_stringFromEnum(PrintService_ResourceResult value) {
  return textOf(kResourceResultTexts, static_cast<int>(value));
}

PrintService_CmsResResult PrintService_CmsResResult_enumFromString(std::string_view text) {
  return static_cast<PrintService_CmsResResult>(numberOf(kCmsResResultTexts, text));
}

std::string PrintService_CmsResResult_stringFromEnum(PrintService_CmsResResult value) {
  return textOf(kCmsResResultTexts, static_cast<int>(value));
}
