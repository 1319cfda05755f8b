#pragma once
// Conversions of a PrintOption between its formats and its forms.
//
// Formats: the PpdKeyword format (PPD main keywords to choice keywords or
// values: the panel's and the print settings' format) and the InputMgr
// format (tag keys to tag values: the format of favorite files). The convert
// table, a resource of the plug-in named by the "miscellaneous" informations,
// maps each main keyword to its tag key and to the rule for its values; it
// is read afresh for every dictionary conversion.
//
// Forms of a PpdKeyword dictionary: internal while the panel works with it
// (millimetres, percent, combined punch and imposition keys, clear
// passwords), canonical in the print settings and favorites (cep, RVSL
// magnifications, split keys, the print server's imposition parameters,
// encoded passwords). The panel converts to canonical form before it writes
// the print settings and back to internal form right after.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace ComTavRinKZ2M4_Plugin {

class PrintOptionConverter {
 public:
  static std::shared_ptr<PrintOptionConverter> sharedInstance();
  PrintOptionConverter() = default;
  PrintOptionConverter(const PrintOptionConverter&) = delete;
  PrintOptionConverter& operator=(const PrintOptionConverter&) = delete;

  // ---- Formats -----------------------------------------------------------

  // InputMgr → PpdKeyword: each tag key whose main keyword the table knows
  // and whose value converts; the rest are dropped (a value that does not
  // convert is logged). Empty for none or without a table.
  platform::Dictionary toPpdKeywordFormat(const std::optional<platform::Dictionary>& inputMgr) const;
  // PpdKeyword → InputMgr, the same way round.
  platform::Dictionary toInputMgrFormat(const std::optional<platform::Dictionary>& ppdKeyword) const;
  // The convert table, read now; none when the resource is missing or is
  // not a dictionary.
  std::optional<platform::Dictionary> convertTable() const;
  // The tag value of one choice under the table's entry for the main keyword.
  std::optional<platform::Value> inputMgrTagValue(std::string_view mainKeyword,
                                                  const platform::Value& optionKeyword) const;
  // True when the PrintOption has NO "MediaTypeWeightValue" (the name says
  // the opposite; callers rely on this answer).
  static bool mediaTypeWeightValueExist(const platform::Dictionary& printOption);

  // ---- Forms -------------------------------------------------------------

  // Internal → canonical form, in place. With convertCustom false the
  // password, group-A length and magnification steps are skipped.
  static void convertToCanonicalPpdKeyword(platform::Dictionary& printOption, bool convertCustom);
  // Canonical → internal form, in place.
  static void convertToInternalPpdKeyword(platform::Dictionary& printOption);

  // Mirrors the crease settings (order of the first "CreaseNum" creases and
  // positions measured from the other edge); applied twice it changes nothing.
  static void swapCreaseKeyword(platform::Dictionary& printOption);
  // Exchanges the two values when both keys are present.
  static void swapKeywordValue(platform::Dictionary& printOption, std::string_view key1,
                               std::string_view key2);
  // A joined key names its parts separated by "_" ("A_B"): join stores the
  // parts' values joined with "_" under it and removes the parts (nothing
  // when a part is missing or empty); split does the reverse when the value
  // has as many pieces as the key.
  static void joinKeyword(platform::Dictionary& printOption, std::string_view joinedMainKeyword);
  static void splitKeyword(platform::Dictionary& printOption, std::string_view joinedMainKeyword);

  static void convertToCanonicalOutlineEmphasisLevel(platform::Dictionary& printOption);
  static void convertToInternalOutlineEmphasisLevel(platform::Dictionary& printOption);
  static void convertToCanonicalGraphicsTreatmentEx(platform::Dictionary& printOption);
  static void convertToInternalGraphicsTreatmentEx(platform::Dictionary& printOption);
  static void convertToCanonicalPrinterMode(platform::Dictionary& printOption);

  // ---- Units and paper sizes --------------------------------------------
  // Each answers none for a text that is not a decimal number. Rounding is
  // decimal, halves away from zero, from the intermediate value's "%f" text.

  // Millimetres → cep (1/14400 inch) as a decimal integer.
  static std::optional<std::string> convertMmToCep(std::string_view millimetres);
  // Cep → millimetres with two decimals.
  static std::optional<std::string> convertCepToMm(std::string_view cep);
  // Percent with one decimal → signed tenths of a percent relative to 100 %.
  static std::optional<std::string> convertMagToRVSL(std::string_view mag);
  // The reverse ("5" → "100.5"); only the integer part of the value counts.
  static std::optional<std::string> convertRVSLToMag(std::string_view rvsl);
  // {"typeNum", "width", "height"} (cep) of a standard paper type, matched
  // exactly; none for any other name.
  static std::optional<platform::Dictionary> getCepSizeFromPaperSizeType(std::string_view paperSizeType);
  // "Landscape" or "Portrait": how a finished sheet of that paper type lies.
  static std::string getImpositionFinishedSheetDirection(std::string_view paperSizeType);
  // Copies the output paper size into the imposition's sheet-size keys
  // unless the paper size is left unchanged.
  static void convertImpositionSheetSize(platform::Dictionary& printOption);

  // ---- Imposition --------------------------------------------------------

  // Fitting of the combined imposition mode, internal → canonical and back.
  static void saveScaleToFitValue(platform::Dictionary& printOption);
  static void setupScaleToFitValue(platform::Dictionary& printOption);
  // The panel's combined imposition settings ↔ the print server's layout
  // parameters. Values the panel never produces (another mode, page count
  // or orientation) leave the keys that depend on them unset.
  static void convertToCanonicalImpositionKeyword(platform::Dictionary& printOption);
  static void convertToInternalImpositionKeyword(platform::Dictionary& printOption);
  // The fixed parameters of the "Nup" and "Booklet" modes; nothing otherwise.
  static void restoreDefaultSettigImposition(platform::Dictionary& printOption,
                                             std::string_view impositionMode);

 private:
  static std::optional<std::string> _findMainKeyword(const platform::Dictionary& table,
                                                     std::string_view tagKey);
  static std::optional<std::string> _inputMgrTagKey(const platform::Value& entry);
  static std::optional<platform::Value> _optionKeyword(const platform::Value& entry,
                                                       const platform::Value& tagValue);
  static std::optional<platform::Value> _inputMgrTagValue(const platform::Value& entry,
                                                          const platform::Value& optionKeyword);
  static std::optional<std::int64_t> _suffixNumber(std::string_view text);
  static std::int64_t _addNumber(std::int64_t a, std::int64_t b);
  static void _extraProcessToPpdKeywordFormat(const platform::Dictionary& inputMgr,
                                              const platform::Dictionary& table,
                                              platform::Dictionary& ppdKeyword);
  static void _extraProcessToInputMgrFormat(const platform::Dictionary& ppdKeyword,
                                            platform::Dictionary& inputMgr);

  static void _splitPunch(platform::Dictionary& printOption);
  static void _joinPunch(platform::Dictionary& printOption);
  static void _encodePasswords(platform::Dictionary& printOption);
  static void _decodePasswords(platform::Dictionary& printOption);
  static void _convertStockTypes(platform::Dictionary& printOption);
};

// Exported for pane plug-ins and host applications.
// The PpdKeyword form of an InputMgr dictionary through the shared converter;
// none for none.
std::optional<platform::Dictionary> ToPpdKeywordFormat(const std::optional<platform::Dictionary>& inputMgr);
std::optional<platform::Dictionary> ToInputMgrFormat(const std::optional<platform::Dictionary>& ppdKeyword);
// In place; nothing for a null dictionary. The canonical conversion converts
// everything, custom entries included.
void ConvertToCanonicalPpdKeyword(platform::Dictionary* printOption);
void ConvertToInternalPpdKeyword(platform::Dictionary* printOption);

}  // namespace ComTavRinKZ2M4_Plugin
