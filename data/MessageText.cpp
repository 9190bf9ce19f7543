/*
 * Words a Message in German by looking up its row in one constant table and filling in the
 * placeholders of the row's text. Each code's number is its row's index, and WordingOf checks that
 * the row found holds that code, so the table must follow the enumeration's order. Fill hands each
 * "{i}" or "{i:d}" to Argument, which uses digit groups and a decimal comma. The place, n, c and s
 * formats of test file messages go to TestFileArgument, which words a place by calling MessageText
 * again with one of the three TestFilePlace codes. The public functions also list all codes, give
 * their stable names and tell which codes begin with a place.
 */
#include "MessageText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// The wording of one code. In the German text, "{i}" stands for argument i (from 0) and
// "{i:d}" for argument i as a decimal with d decimals; a text argument is shown as it is, a
// whole number with digit groups ("1.000.000"), a decimal with a decimal comma.
struct MessageWording {
    // Must be the code whose number is this row's index. Otherwise WordingOf rejects the row, and
    // the code gets an empty text and an empty name.
    MessageCode code;
    std::string_view name;    // the code's stable name, as `vyr-eval --json` lists it
    // A "{" with no later "}" is copied as it stands. The text between the braces must begin with
    // the argument's decimal index, which Fill reads with std::stoul.
    std::string_view german;  // UTF-8
};

// Every code once, in the order of the enumeration (a code is its row's index).
constexpr std::array kWordings{
    // Reading and writing files
    MessageWording{MessageCode::FileNotFound, "FileNotFound", "Datei nicht gefunden."},
    MessageWording{MessageCode::FileOpenFailed, "FileOpenFailed", "Fehler beim Öffnen der Datei."},
    MessageWording{MessageCode::FileReadFailed, "FileReadFailed", "Fehler beim Lesen der Datei."},
    MessageWording{MessageCode::FileWriteFailed, "FileWriteFailed", "Fehler beim Schreiben der Datei."},
    MessageWording{MessageCode::NotEnoughMemory, "NotEnoughMemory",
                   "Nicht genug Arbeitsspeicher, um die Datei zu lesen."},

    // Notes on a result
    MessageWording{MessageCode::TimeRatioBelow150Percent, "TimeRatioBelow150Percent", "tA/t90 < 150% !"},
    MessageWording{MessageCode::FewerThan30Values, "FewerThan30Values", "Weniger als 30 Werte !"},
    MessageWording{MessageCode::ConcentrationSpanTooSmall, "ConcentrationSpanTooSmall",
                   "Konzentrationsspanne zu gering !"},
    MessageWording{MessageCode::FitNotConverged, "FitNotConverged", "Anpassung nicht konvergiert !"},
    MessageWording{MessageCode::KLaUncertain, "KLaUncertain", "kLa unsicher (95 %-Bereich über ±10 %) !"},
    MessageWording{MessageCode::ResidualsNotRandom, "ResidualsNotRandom",
                   "Residuen nicht zufällig (Runs-Test) !"},
    MessageWording{MessageCode::RangeStartAbove20Percent, "RangeStartAbove20Percent",
                   "Bereichsanfang über 20 % von C* !"},
    MessageWording{MessageCode::RangeEndBelow98Percent, "RangeEndBelow98Percent",
                   "Bereichsende unter 98 % von C* !"},
    MessageWording{MessageCode::TemperatureMissing, "TemperatureMissing", "Temperatur fehlt !"},
    MessageWording{MessageCode::VolumeMissing, "VolumeMissing", "Volumen fehlt !"},
    MessageWording{MessageCode::RangeReversed, "RangeReversed",
                   "Bereich ungültig: \"von\" liegt hinter \"bis\" !"},
    MessageWording{MessageCode::RangeTooShort, "RangeTooShort",
                   "Kein Ergebnis: der Bereich braucht mindestens 6 Werte !"},
    MessageWording{MessageCode::FitFailed, "FitFailed", "Kein Ergebnis: die Anpassung ist gescheitert !"},
    MessageWording{MessageCode::StoppedByParameterTest, "StoppedByParameterTest",
                   "konvergiert (Parameteränderung unter 0,001 %)"},
    MessageWording{MessageCode::StoppedBySumTest, "StoppedBySumTest",
                   "konvergiert (Änderung der Fehlerquadratsumme unter 0,0001 %)"},
    MessageWording{MessageCode::StoppedByIterationCap, "StoppedByIterationCap",
                   "nicht konvergiert (Iterationsgrenze erreicht)"},

    // Notes on a test of several probes; the deviation is a whole number of percent
    MessageWording{MessageCode::FewerThan3Probes, "FewerThan3Probes", "Weniger als 3 Sonden ausgewertet !"},
    MessageWording{MessageCode::ProbeDeviatesFromMean, "ProbeDeviatesFromMean",
                   "Sonde {0} weicht um {1:0} % vom Mittel ab !"},
    MessageWording{MessageCode::ProbeExcluded, "ProbeExcluded", "Sonde {0} ausgeschlossen"},
    MessageWording{MessageCode::ProbeExcludedWithReason, "ProbeExcludedWithReason",
                   "Sonde {0} ausgeschlossen: {1}"},
    MessageWording{MessageCode::ProbeWithoutResult, "ProbeWithoutResult", "Sonde {0} ohne Ergebnis !"},
    // Notes on the evaluation of a test by ASCE/EWRI 2-06
    MessageWording{MessageCode::AsceTemperatureOutsideRange, "AsceTemperatureOutsideRange",
                   "Temperatur außerhalb 10 … 30 °C !"},
    MessageWording{MessageCode::AscePressureFromElevation, "AscePressureFromElevation",
                   "Luftdruck aus der Höhe geschätzt"},
    MessageWording{MessageCode::AscePressureAssumed, "AscePressureAssumed",
                   "Luftdruck nicht gegeben: 1013,25 hPa angenommen"},
    MessageWording{MessageCode::AsceDeepTank, "AsceDeepTank",
                   "Einblastiefe über 6 m: Ω ohne Tiefenkorrektur"},
    // Importing meters' and loggers' exports
    MessageWording{MessageCode::ImportFileEmpty, "ImportFileEmpty", "Die Datei ist leer."},
    MessageWording{MessageCode::ImportStopped, "ImportStopped", "Das Einlesen wurde abgebrochen."},
    MessageWording{MessageCode::ImportBinaryData, "ImportBinaryData",
                   "Zeile {0}: Die Datei enthält Binärdaten und ist keine Textdatei."},
    MessageWording{MessageCode::ImportLineTooLong, "ImportLineTooLong",
                   "Zeile {0}: Die Zeile ist zu lang ({1} Bytes); eine Zeile einer Messwertdatei hat "
                   "höchstens {2} Bytes."},
    MessageWording{MessageCode::ImportHeaderLineMissing, "ImportHeaderLineMissing",
                   "Die Kopfzeile {0} gibt es nicht (die Datei hat {1} Zeilen)."},
    MessageWording{MessageCode::ImportNoTable, "ImportNoTable",
                   "Zeile {0}: Kein Zahlenblock: keine der {1} Zeilen hat zwei Zahlen-, Datums- oder "
                   "Zeitfelder oder eine einzelne Zahl."},
    MessageWording{MessageCode::ImportColumnMissing, "ImportColumnMissing",
                   "Zeile {0}: Spalte \"{1}\" gibt es nicht (die Tabelle hat {2} Spalten)."},
    MessageWording{MessageCode::ImportColumnMissingByHeader, "ImportColumnMissingByHeader",
                   "Zeile {0}: Spalte \"{1}\" gibt es nicht (die Tabelle hat {2} Spalten; Spalten werden mit "
                   "Nummer oder Kopftext angegeben)."},
    MessageWording{MessageCode::ImportOxygenColumnOnlyErrors, "ImportOxygenColumnOnlyErrors",
                   "Zeile {0}: Die Sauerstoffspalte {1} (\"{2}\") enthält keine Messwerte, nur Fehlerwerte "
                   "wie \"{3}\"."},
    MessageWording{MessageCode::ImportNoOxygenColumn, "ImportNoOxygenColumn",
                   "Zeile {0}: Keine Spalte mit gelöstem Sauerstoff (mg/l oder % Sättigung) gefunden."},
    MessageWording{
        MessageCode::ImportNoOxygenColumnInHeader, "ImportNoOxygenColumnInHeader",
        "Zeile {0}: Keine Spalte mit gelöstem Sauerstoff (mg/l oder % Sättigung) gefunden (Kopfzeile: {1})."},
    MessageWording{MessageCode::ImportNoTimeColumn, "ImportNoTimeColumn",
                   "Zeile {0}: Keine Zeitspalte gefunden: die Messwerte brauchen einen Messtakt (Intervall "
                   "in Sekunden)."},
    MessageWording{
        MessageCode::ImportNoReadings, "ImportNoReadings",
        "Zeile {0}: Keine Messwerte: keine Zeile ab Zeile {1} enthält einen gültigen Sauerstoffwert."},
    MessageWording{MessageCode::ImportNoReadingsFirstDropped, "ImportNoReadingsFirstDropped",
                   "Zeile {0}: Keine Messwerte: keine Zeile ab Zeile {1} enthält einen gültigen "
                   "Sauerstoffwert (Zeile {2}: {3})."},
    MessageWording{MessageCode::ImportTimeGoesBack, "ImportTimeGoesBack",
                   "Zeile {0}: Die Zeit geht zurück (Sonde {1}: früher als in Zeile {2}). Geht die Uhr "
                   "bei der Umstellung auf die Winterzeit zurück, den Messtakt (Intervall in Sekunden) "
                   "angeben: er ersetzt die Zeitspalte."},
    MessageWording{MessageCode::ImportSingleReading, "ImportSingleReading",
                   "Zeile {0}: Nur ein Messwert: eine Reihe braucht mindestens zwei."},
    MessageWording{MessageCode::ImportSingleReadingOfProbe, "ImportSingleReadingOfProbe",
                   "Zeile {0}: Nur ein Messwert (Sonde {1}): eine Reihe braucht mindestens zwei."},
    MessageWording{MessageCode::ImportFileTooLarge, "ImportFileTooLarge",
                   "Die Datei ist zu groß: {0} Bytes; eingelesen werden höchstens 2 GiB ({1} Bytes)."},
    MessageWording{MessageCode::ImportMeanTemperatureNotFinite, "ImportMeanTemperatureNotFinite",
                   "Die mittlere Temperatur ist keine endliche Zahl."},
    MessageWording{MessageCode::ImportValueNotFinite, "ImportValueNotFinite",
                   "Sonde {0}, Zeile {1}: der Messwert ist keine endliche Zahl."},
    MessageWording{MessageCode::ImportValueNotFiniteOfProbe, "ImportValueNotFiniteOfProbe",
                   "Sonde {0}: der Messwert ist keine endliche Zahl."},
    MessageWording{MessageCode::ImportTimeNotFinite, "ImportTimeNotFinite",
                   "Sonde {0}, Zeile {1}: die Zeit ist keine endliche Zahl."},
    MessageWording{MessageCode::ImportTimeNotFiniteOfProbe, "ImportTimeNotFiniteOfProbe",
                   "Sonde {0}: die Zeit ist keine endliche Zahl."},
    MessageWording{MessageCode::ImportIntervalNotFinite, "ImportIntervalNotFinite",
                   "Sonde {0}: der Messtakt ist keine endliche Zahl."},
    MessageWording{MessageCode::ImportDroppedCalibration, "ImportDroppedCalibration",
                   "Kalibrierung (\"{0}\")"},
    MessageWording{MessageCode::ImportDroppedEventOnly, "ImportDroppedEventOnly", "nur Ereignis"},
    MessageWording{MessageCode::ImportDroppedNoOxygen, "ImportDroppedNoOxygen", "kein Sauerstoffwert"},
    MessageWording{MessageCode::ImportDroppedInvalidTime, "ImportDroppedInvalidTime",
                   "keine gültige Zeit \"{0}\""},
    MessageWording{MessageCode::ImportDroppedImplausibleTemperature, "ImportDroppedImplausibleTemperature",
                   "unplausible Temperatur \"{0}\" (außerhalb −5 … 50 °C)"},
    MessageWording{MessageCode::ImportDroppedErrorValue, "ImportDroppedErrorValue", "Fehlerwert \"{0}\""},
    MessageWording{MessageCode::ImportDroppedUnitNotMgPerL, "ImportDroppedUnitNotMgPerL",
                   "Einheit \"{0}\" statt mg/l"},
    MessageWording{MessageCode::ImportDroppedUnitNotPercent, "ImportDroppedUnitNotPercent",
                   "Einheit \"{0}\" statt % Sättigung"},
    MessageWording{MessageCode::ImportDroppedNotANumber, "ImportDroppedNotANumber", "keine Zahl \"{0}\""},
    MessageWording{MessageCode::ImportDroppedNoTemperatureForPercent, "ImportDroppedNoTemperatureForPercent",
                   "keine Temperatur für die Umrechnung von % Sättigung"},
    MessageWording{MessageCode::ImportDroppedImplausibleOxygen, "ImportDroppedImplausibleOxygen",
                   "unplausibler Messwert \"{0}\" (außerhalb −1 … 100 mg/l)"},
    MessageWording{MessageCode::ImportDroppedSameTime, "ImportDroppedSameTime", "gleiche Zeit wie Zeile {0}"},
    MessageWording{MessageCode::ImportConvertedPercent, "ImportConvertedPercent",
                   "Sauerstoff in % Sättigung, mit der Sättigungskonzentration bei der Temperatur der Zeile "
                   "und 1013,25 hPa in mg/l umgerechnet."},
    MessageWording{MessageCode::ImportConvertedTemperature, "ImportConvertedTemperature",
                   "Temperatur in {0}, in °C umgerechnet."},
    MessageWording{MessageCode::ImportPastMidnight, "ImportPastMidnight",
                   "Uhrzeiten nach Mitternacht dem nächsten Tag zugerechnet."},
    MessageWording{MessageCode::ImportTimesFromInterval, "ImportTimesFromInterval",
                   "Zeiten aus dem angegebenen Messtakt, die Zeitspalte wurde nicht verwendet."},
    MessageWording{MessageCode::ImportSettingEncodingInvalid, "ImportSettingEncodingInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet utf-8, utf-16le, utf-16be oder windows-1252)."},
    MessageWording{MessageCode::ImportSettingDelimiterInvalid, "ImportSettingDelimiterInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet \";\", \",\", tab oder blank)."},
    MessageWording{MessageCode::ImportSettingDecimalInvalid, "ImportSettingDecimalInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet \".\" oder \",\")."},
    MessageWording{MessageCode::ImportSettingHeaderLineInvalid, "ImportSettingHeaderLineInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet eine Zeilennummer, 0 für keine Kopfzeile)."},
    MessageWording{MessageCode::ImportSettingColumnInvalid, "ImportSettingColumnInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet eine Spalte)."},
    MessageWording{MessageCode::ImportSettingColumnOrNoneInvalid, "ImportSettingColumnOrNoneInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet eine Spalte oder -)."},
    MessageWording{MessageCode::ImportSettingDateFormatInvalid, "ImportSettingDateFormatInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet dd.mm.yyyy, yyyy-mm-dd, mm/dd/yyyy, "
                   "dd/mm/yyyy, hh:mm:ss, seconds, minutes, hours oder days)."},
    MessageWording{MessageCode::ImportSettingIntervalInvalid, "ImportSettingIntervalInvalid",
                   "ungültiger Wert \"{0}\" für {1} (erwartet Sekunden größer als 0)."},
    MessageWording{MessageCode::ImportSettingTooManyTimeColumns, "ImportSettingTooManyTimeColumns",
                   "höchstens zwei Zeitspalten (Datum und Uhrzeit)."},
    MessageWording{MessageCode::ImportSettingUnknown, "ImportSettingUnknown",
                   "unbekannte Einstellung \"{0}\"."},
    MessageWording{MessageCode::ImportPresetSectionIncomplete, "ImportPresetSectionIncomplete",
                   "Zeile {0}: unvollständiger Abschnitt."},
    MessageWording{MessageCode::ImportPresetLineNotSectionOrKey, "ImportPresetLineNotSectionOrKey",
                   "Zeile {0}: erwartet [NAME] oder Schlüssel=Wert."},
    MessageWording{MessageCode::ImportPresetSettingBeforeSection, "ImportPresetSettingBeforeSection",
                   "Zeile {0}: Einstellung vor dem ersten [NAME]."},
    MessageWording{MessageCode::ImportPresetSettingInvalid, "ImportPresetSettingInvalid", "Zeile {0}: {1}"},

    // Single-probe files
    MessageWording{MessageCode::NotVyrFile, "NotVyrFile", "Datei ist keine VYR-Datei."},
    MessageWording{
        MessageCode::DamagedFile, "DamagedFile",
        "Die Datei ist unvollständig oder beschädigt. Ausgewertet wird, was gelesen werden konnte."},

    // Saving; byte counts are passed as decimals and shown without digit groups
    MessageWording{
        MessageCode::FileNameTooLong, "FileNameTooLong",
        "Fehler beim Öffnen der Datei. Der Dateiname ist mit {0:0} Bytes zu lang; höchstens {1:0} sind "
        "möglich."},
    MessageWording{
        MessageCode::PathTooLong, "PathTooLong",
        "Fehler beim Öffnen der Datei. Der Pfad ist mit {0:0} Bytes zu lang; höchstens {1:0} sind möglich."},
    MessageWording{MessageCode::FolderReadOnly, "FolderReadOnly",
                   "Fehler beim Öffnen der Datei. Der Ordner ist schreibgeschützt."},
    MessageWording{
        MessageCode::TargetIsForeignLink, "TargetIsForeignLink",
        " ist ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner; ihm wird nicht gefolgt."},
    MessageWording{MessageCode::TargetIsFolder, "TargetIsFolder", " ist ein Ordner und wird nicht ersetzt."},
    MessageWording{
        MessageCode::TargetIsSpecialFile, "TargetIsSpecialFile",
        " ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket) und wird nicht ersetzt."},

    // Combining files; a value is given as the text it is shown with ("12,3", "keine Angabe")
    MessageWording{MessageCode::NoFileGiven, "NoFileGiven", "Keine Datei angegeben."},
    MessageWording{MessageCode::TooManyFilesToCombine, "TooManyFilesToCombine",
                   "Höchstens {0:0} Dateien lassen sich zu einem Versuch zusammenfassen."},
    MessageWording{MessageCode::CombinedFileNotFound, "CombinedFileNotFound", "{0}: Datei nicht gefunden."},
    MessageWording{MessageCode::CombinedFileOpenFailed, "CombinedFileOpenFailed",
                   "{0}: Fehler beim Öffnen der Datei."},
    MessageWording{MessageCode::CombinedNotVyrFile, "CombinedNotVyrFile", "{0}: Datei ist keine VYR-Datei."},
    MessageWording{MessageCode::CombinedFileReadFailed, "CombinedFileReadFailed",
                   "{0}: Fehler beim Lesen der Datei."},
    MessageWording{MessageCode::FileGivenTwice, "FileGivenTwice",
                   "{0}: Die Datei ist schon als {1:0}. Datei angegeben."},
    MessageWording{MessageCode::FileGivenTwiceAs, "FileGivenTwiceAs",
                   "{0}: Die Datei ist schon als {1:0}. Datei angegeben ({2})."},
    MessageWording{MessageCode::FileWithoutReadings, "FileWithoutReadings",
                   "{0}: Die Datei enthält keine Messwerte."},
    MessageWording{MessageCode::TimesNotIncreasing, "TimesNotIncreasing",
                   "{0}: Die Zeit von Wert {1:0} ist nicht größer als die des vorigen."},
    MessageWording{MessageCode::TemperatureDiffersFromFirstFile, "TemperatureDiffersFromFirstFile",
                   "{0}: Temperatur {1} weicht von der ersten Datei {2} ab (dort {3})."},
    MessageWording{MessageCode::VolumeDiffersFromFirstFile, "VolumeDiffersFromFirstFile",
                   "{0}: Volumen {1} weicht von der ersten Datei {2} ab (dort {3})."},
    MessageWording{MessageCode::SubmergenceDiffersFromFirstFile, "SubmergenceDiffersFromFirstFile",
                   "{0}: Einblastiefe {1} weicht von der ersten Datei {2} ab (dort {3})."},
    MessageWording{MessageCode::TemperatureDiffersFromTest, "TemperatureDiffersFromTest",
                   "{0}: Temperatur {1} weicht vom Versuch ab (dort {2})."},
    MessageWording{MessageCode::VolumeDiffersFromTest, "VolumeDiffersFromTest",
                   "{0}: Volumen {1} weicht vom Versuch ab (dort {2})."},
    MessageWording{MessageCode::SubmergenceDiffersFromTest, "SubmergenceDiffersFromTest",
                   "{0}: Einblastiefe {1} weicht vom Versuch ab (dort {2})."},
    MessageWording{MessageCode::TooManyProbes, "TooManyProbes",
                   "Ein Versuch hat höchstens {0:0} Sonden; mit {1:0} weiteren wären es {2:0}."},
    // Test files (.vyrm). "{i:place}" is the place of the message (TestFilePlace…), worded by
    // the two rows that follow; "{i:n}" a whole number without digit groups (lines, columns,
    // versions), "{i:c}" a count as the file's messages write it (digit groups from five digits
    // on: "1000", "10.000"), "{i:s}" a decimal in the shortest form that reads back ("20,5").
    MessageWording{MessageCode::TestFilePlaceOfProbe, "TestFilePlaceOfProbe", "Sonde {0:n}: "},
    MessageWording{MessageCode::TestFilePlaceOfNamedProbe, "TestFilePlaceOfNamedProbe", "Sonde {0}: "},
    MessageWording{MessageCode::TestFilePlaceOfTestData, "TestFilePlaceOfTestData", "Versuchsdaten: "},
    MessageWording{MessageCode::TestFileEmpty, "TestFileEmpty", "Die Datei ist leer."},
    MessageWording{MessageCode::TestFileUtf16, "TestFileUtf16",
                   "Die Datei ist in UTF-16 gespeichert; eine Versuchsdatei muss UTF-8 sein."},
    MessageWording{MessageCode::TestFileTwoByteOrderMarks, "TestFileTwoByteOrderMarks",
                   "Die Datei beginnt mit zwei Byte-Order-Marks (BOM); erlaubt ist höchstens eines."},
    MessageWording{MessageCode::TestFileNotJson, "TestFileNotJson", "Die Datei ist kein gültiges JSON."},
    MessageWording{MessageCode::TestFileNotJsonAt, "TestFileNotJsonAt",
                   "Die Datei ist kein gültiges JSON (Zeile {0:n}, Spalte {1:n})."},
    MessageWording{MessageCode::TestFileInvalidUtf8At, "TestFileInvalidUtf8At",
                   "Die Datei enthält ungültiges UTF-8 (Zeile {0:n}, Spalte {1:n})."},
    MessageWording{MessageCode::TestFileNumberTooLarge, "TestFileNumberTooLarge",
                   "Zeile {0:n}, Spalte {1:n}: Die Zahl {2} ist zu groß."},
    MessageWording{MessageCode::TestFileNumberNotFinite, "TestFileNumberNotFinite",
                   "Zeile {0:n}, Spalte {1:n}: {2} ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileListNotObject, "TestFileListNotObject",
                   "Die Datei enthält eine JSON-Liste, kein JSON-Objekt."},
    MessageWording{MessageCode::TestFileNoObject, "TestFileNoObject", "Die Datei enthält kein JSON-Objekt."},
    MessageWording{MessageCode::TestFileTooDeep, "TestFileTooDeep",
                   "Die Datei ist tiefer als {0:n} Ebenen verschachtelt."},
    MessageWording{MessageCode::TestFileTooLarge, "TestFileTooLarge",
                   "Die Datei ist mit {0:c} Bytes zu groß für eine Versuchsdatei; höchstens {1:c} Bytes sind "
                   "möglich."},
    MessageWording{MessageCode::TestFileTooManyEntries, "TestFileTooManyEntries",
                   "Zeile {0:n}: Außerhalb der Messwerte sind höchstens {1:c} Einträge möglich."},
    MessageWording{MessageCode::TestFileTextsTooLong, "TestFileTextsTooLong",
                   "Zeile {0:n}: Alle Texte zusammen dürfen höchstens {1:n} MiB lang sein."},
    MessageWording{MessageCode::TestFileUnknownKeyTooManyEntries, "TestFileUnknownKeyTooManyEntries",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" ist zu groß (Zeile {2:n}): Außerhalb der "
                   "Messwerte sind höchstens {3:c} Einträge möglich."},
    MessageWording{MessageCode::TestFileUnknownKeyTextsTooLong, "TestFileUnknownKeyTextsTooLong",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" ist zu groß (Zeile {2:n}): Alle Texte zusammen "
                   "dürfen höchstens {3:n} MiB lang sein."},
    MessageWording{MessageCode::TestFileKeyTwice, "TestFileKeyTwice",
                   "{0:place}\"{1}\" steht doppelt (Zeile {2:n})."},
    MessageWording{MessageCode::TestFileFormatMissing, "TestFileFormatMissing",
                   "Datei ist keine Versuchsdatei: \"format\" fehlt."},
    MessageWording{MessageCode::TestFileFormatOther, "TestFileFormatOther",
                   "Datei ist keine Versuchsdatei: \"format\" ist \"{0}\", nicht \"{1}\"."},
    MessageWording{MessageCode::TestFileVersionTooNew, "TestFileVersionTooNew",
                   "Die Datei hat Version {0:n}; gelesen werden Dateien bis Version {1:n}."},
    MessageWording{MessageCode::TestFileVersionTooOld, "TestFileVersionTooOld",
                   "\"version\" muss mindestens 1 sein, nicht {0:n}."},
    MessageWording{MessageCode::TestFileKeyMissing, "TestFileKeyMissing", "{0:place}\"{1}\" fehlt."},
    MessageWording{MessageCode::TestFileKeyNotText, "TestFileKeyNotText",
                   "{0:place}\"{1}\" muss ein Text sein."},
    MessageWording{MessageCode::TestFileKeyNotNumber, "TestFileKeyNotNumber",
                   "{0:place}\"{1}\" muss eine Zahl sein."},
    MessageWording{MessageCode::TestFileKeyNotNumberOrNull, "TestFileKeyNotNumberOrNull",
                   "{0:place}\"{1}\" muss eine Zahl oder null sein."},
    MessageWording{MessageCode::TestFileKeyNotTrueOrFalse, "TestFileKeyNotTrueOrFalse",
                   "{0:place}\"{1}\" muss true oder false sein."},
    MessageWording{MessageCode::TestFileKeyNotWholeNumber, "TestFileKeyNotWholeNumber",
                   "{0:place}\"{1}\" muss eine ganze Zahl sein."},
    MessageWording{MessageCode::TestFileKeyTooLarge, "TestFileKeyTooLarge", "{0:place}\"{1}\" ist zu groß."},
    MessageWording{MessageCode::TestFileKeyNotList, "TestFileKeyNotList",
                   "{0:place}\"{1}\" muss eine Liste sein."},
    MessageWording{MessageCode::TestFileKeyNotObject, "TestFileKeyNotObject",
                   "{0:place}\"{1}\" muss ein Objekt sein."},
    MessageWording{MessageCode::TestFileKeyNotNumberList, "TestFileKeyNotNumberList",
                   "{0:place}\"{1}\" muss eine Liste von Zahlen sein."},
    MessageWording{MessageCode::TestFileKeyNotFinite, "TestFileKeyNotFinite",
                   "{0:place}\"{1}\" ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileProbeNotObject, "TestFileProbeNotObject",
                   "{0:place}Die Sonde ist kein JSON-Objekt."},
    MessageWording{MessageCode::TestFileNoProbe, "TestFileNoProbe", "Die Datei enthält keine Sonde."},
    MessageWording{MessageCode::TestFileTooManyProbes, "TestFileTooManyProbes",
                   "Die Datei enthält {0:n} Sonden; höchstens {1:n} sind möglich."},
    MessageWording{MessageCode::TestFileNameEmpty, "TestFileNameEmpty", "{0:place}Der Name ist leer."},
    MessageWording{MessageCode::TestFileNameTooLong, "TestFileNameTooLong",
                   "{0:place}Der Name \"{1}\" ist länger als {2:n} Zeichen."},
    MessageWording{MessageCode::TestFileIntervalAndTimes, "TestFileIntervalAndTimes",
                   "{0:place}\"interval\" und \"times\" schließen einander aus."},
    MessageWording{MessageCode::TestFileIntervalOrTimesMissing, "TestFileIntervalOrTimesMissing",
                   "{0:place}\"interval\" oder \"times\" fehlt."},
    MessageWording{MessageCode::TestFileIntervalNotPositive, "TestFileIntervalNotPositive",
                   "{0:place}\"interval\" muss größer als 0 sein, nicht {1:s}."},
    MessageWording{MessageCode::TestFileTimeNotNumber, "TestFileTimeNotNumber",
                   "{0:place}Zeit {1:c} ist keine Zahl."},
    MessageWording{MessageCode::TestFileTimeNotFinite, "TestFileTimeNotFinite",
                   "{0:place}Zeit {1:c} ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileFirstTimeNotZero, "TestFileFirstTimeNotZero",
                   "{0:place}Die erste Zeit muss 0 sein, nicht {1:s}."},
    MessageWording{MessageCode::TestFileTimeNotIncreasing, "TestFileTimeNotIncreasing",
                   "{0:place}Zeit {1:c} ({2:s}) ist nicht größer als Zeit {3:c} ({4:s})."},
    MessageWording{MessageCode::TestFileNoValues, "TestFileNoValues", "{0:place}Die Sonde hat keine Werte."},
    MessageWording{MessageCode::TestFileTooManyValues, "TestFileTooManyValues",
                   "{0:place}{1:c} Werte; höchstens {2:c} sind möglich."},
    MessageWording{MessageCode::TestFileValueNotNumber, "TestFileValueNotNumber",
                   "{0:place}Wert {1:c} ist keine Zahl."},
    MessageWording{MessageCode::TestFileValueNotFinite, "TestFileValueNotFinite",
                   "{0:place}Wert {1:c} ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileCountsDiffer, "TestFileCountsDiffer",
                   "{0:place}{1:c} Zeiten, aber {2:c} Werte."},
    MessageWording{MessageCode::TestFileRangeOutside, "TestFileRangeOutside",
                   "{0:place}Bereich {1:c} … {2:c} liegt außerhalb der {3:c} Werte."},
    MessageWording{MessageCode::TestFileRangeEmpty, "TestFileRangeEmpty",
                   "{0:place}Bereich {1:c} … {2:c} ist leer: Der Anfang liegt hinter dem Ende."},
    MessageWording{MessageCode::TestFileUnknownKeyKnown, "TestFileUnknownKeyKnown",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" ist ein bekannter."},
    MessageWording{MessageCode::TestFileUnknownKeyNotJson, "TestFileUnknownKeyNotJson",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" hat kein gültiges JSON."},
};

// Looks up the row in constant time by using the enumeration value as the index. For example,
// FileReadFailed is 2 and sits in kWordings[2].
const MessageWording* WordingOf(MessageCode code) {
    const auto i = static_cast<std::size_t>(code);
    // A missing or misplaced row makes the affected codes give null, and so empty text, rather
    // than another code's wording.
    return i < kWordings.size() && kWordings[i].code == code ? &kWordings[i] : nullptr;
}

// Puts a "." before each digit, except the first, whose count of digits from there to the end is a
// multiple of three. Trace for 1234567: "1" followed by "." at k = 1 (6 left) and at k = 4 (3
// left) gives "1.234.567".
std::string GroupedDigits(long long n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string grouped;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // Numbers below 1000 get no separator, since no k > 0 leaves a multiple of three digits.
        if (k > 0 && (digits.size() - k) % 3 == 0) grouped += '.';
        grouped += digits[k];
    }
    // The sign goes back in front of the grouped digits, so −1000 gives "-1.000".
    return n < 0 ? "-" + grouped : grouped;
}

// Decimals are never grouped. This is why byte counts passed as doubles with "{i:0}" appear
// without digit groups, while whole-number arguments get them.
std::string DecimalComma(double v, int decimals) {
    char buf[64];
    if (decimals >= 0)
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// Argument i as text; decimals < 0: a decimal in its shortest form.
std::string Argument(const Message& m, std::size_t i, int decimals) {
    // Too few arguments leave the placeholder empty instead of failing.
    if (i >= m.args.size()) return {};
    const MessageArgument& a = m.args[i];
    // A text is shown unchanged whatever decimal count the placeholder gives.
    if (const auto* text = std::get_if<std::string>(&a)) return *text;
    // A whole number always gets digit groups; the decimal count applies only to doubles.
    if (const auto* whole = std::get_if<long long>(&a)) return GroupedDigits(*whole);
    // The variant has three alternatives, so anything that is neither a text nor a whole number is
    // a double.
    return DecimalComma(std::get<double>(a), decimals);
}

// ---- Test files (.vyrm) --------------------------------------------------------------------

bool IsTestFileFormat(std::string_view format) {
    // Only these four formats take the test file path. Fill reads any other non-empty format as a
    // decimal count.
    return format == "place" || format == "n" || format == "c" || format == "s";
}

// A count as the test file's messages write it: digit groups from five digits on.
std::string TestFileCount(long long n) {
    // Numbers between −9999 and 9999 stay plain: 1000 gives "1000", and 10000 gives "10.000".
    return n > -10000 && n < 10000 ? std::to_string(n) : GroupedDigits(n);
}

// The shortest decimal that reads back as the same double, with a decimal comma.
std::string ShortestDecimal(double v) {
    char buffer[64];
    // std::to_chars without a format gives the shortest text that reads back as the same double,
    // fixed or scientific, whichever is shorter. For example, 20.5 gives "20.5" and 0.1 gives
    // "0.1".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    // If to_chars reports an error, the text is empty.
    std::string s(buffer, ec == std::errc() ? end : buffer);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Lets the n, c and place formats also take a decimal or a missing argument.
long long WholeArgument(const Message& m, std::size_t i) {
    // A missing argument counts as 0, which the place format words as no place at all.
    if (i >= m.args.size()) return 0;
    if (const auto* whole = std::get_if<long long>(&m.args[i])) return *whole;
    // Truncates toward zero: 3.9 gives 3, and −1.5 gives −1.
    if (const auto* decimal = std::get_if<double>(&m.args[i])) return static_cast<long long>(*decimal);
    // Reached only for a text argument.
    return 0;
}

std::string TestFileArgument(const Message& m, std::size_t i, std::string_view format) {
    if (i >= m.args.size()) return {};
    // For n, c and s a text argument is shown unchanged. For place a text is a probe's name and is
    // handled further down.
    if (format != "place")
        if (const auto* text = std::get_if<std::string>(&m.args[i])) return *text;
    if (format == "s") {
        const auto* decimal = std::get_if<double>(&m.args[i]);
        // A whole number is converted to a double first, so 5 gives "5" and 20.5 gives "20,5".
        return ShortestDecimal(decimal ? *decimal : static_cast<double>(WholeArgument(m, i)));
    }
    const long long n = WholeArgument(m, i);
    // No digit groups, for lines, columns and versions: 12345 gives "12345".
    if (format == "n") return std::to_string(n);
    if (format == "c") return TestFileCount(n);
    // The place: a probe by its name or number, the test data, or none for the file's own keys.
    if (const auto* name = std::get_if<std::string>(&m.args[i]))
        return MessageText(Message(MessageCode::TestFilePlaceOfNamedProbe, {*name}));
    // −1 (TestFilePlaceTestData) gives "Versuchsdaten: ".
    if (n == TestFilePlaceTestData) return MessageText(Message(MessageCode::TestFilePlaceOfTestData));
    // A probe's number, such as 3, gives "Sonde 3: ". The recursion ends because the place rows
    // use only "{0}" and "{0:n}", never "place".
    if (n >= 1) return MessageText(Message(MessageCode::TestFilePlaceOfProbe, {n}));
    // 0 (TestFilePlaceFile) or any other negative number gives no text, so the message starts with
    // its own words.
    return {};
}

// The text with its placeholders filled in.
std::string Fill(std::string_view text, const Message& m) {
    // Walks the text byte by byte. Bytes of UTF-8 multi-byte characters never equal "{", so they
    // are copied intact.
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '{') {
            // The first "}" after k closes the placeholder.
            const std::size_t close = text.find('}', k);
            if (close != std::string_view::npos) {
                // "{i}" or "{i:format}"
                const std::string_view placeholder = text.substr(k + 1, close - k - 1);
                const std::size_t colon = placeholder.find(':');
                // Without a colon the index is the whole placeholder and the format is empty.
                const std::string index(placeholder.substr(0, colon));
                const std::string_view format =
                    colon == std::string_view::npos ? std::string_view() : placeholder.substr(colon + 1);
                // Test file formats are checked first, so "n", "c", "s" and "place" are never read
                // as decimal counts.
                if (IsTestFileFormat(format)) {
                    out += TestFileArgument(m, static_cast<std::size_t>(std::stoul(index)), format);
                    // k moves to the "}", and the loop's ++k then steps past it.
                    k = close;
                    continue;
                }
                // An empty format gives −1, the shortest form; "{1:0}" gives 0 decimals. Trace:
                // "Sonde {0} weicht um {1:0} % vom Mittel ab !" with the arguments "S2" and 12.6
                // gives "Sonde S2 weicht um 13 % vom Mittel ab !".
                const int decimals = format.empty() ? -1 : std::stoi(std::string(format));
                out += Argument(m, static_cast<std::size_t>(std::stoul(index)), decimals);
                k = close;
                continue;
            }
        }
        // Ordinary characters, and a "{" with no closing brace, are copied unchanged.
        out += text[k];
    }
    return out;
}

}  // namespace

// German is the only language in the table.
std::string MessageText(const Message& m) {
    const MessageWording* w = WordingOf(m.code);
    // An unknown code, or one whose row is out of place, gives an empty string.
    return w ? Fill(w->german, m) : std::string();
}

// One text per message, in the same order, so texts[i] belongs to messages[i].
std::vector<std::string> MessageTexts(const std::vector<Message>& messages) {
    std::vector<std::string> texts;
    texts.reserve(messages.size());
    for (const Message& m : messages)
        texts.push_back(MessageText(m));
    return texts;
}

// Follows the table's order, which is the enumeration's order, with each code once. The three
// TestFilePlace codes are listed with the rest.
std::vector<MessageCode> MessageCodes() {
    std::vector<MessageCode> codes;
    for (const MessageWording& w : kWordings)
        codes.push_back(w.code);
    return codes;
}

// This is the stable name shown by `vyr-eval --json`; a code without a matching row gives an empty
// name.
std::string MessageCodeName(MessageCode code) {
    const MessageWording* w = WordingOf(code);
    return w ? std::string(w->name) : std::string();
}

// Reads the answer from the wording: only codes whose German text begins with "{0:place}" say yes.
// For example, TestFileKeyTwice gives true, while TestFileNoProbe and TestFileTooManyProbes give
// false, so rewording a row changes the result.
bool NamesTestFilePlace(MessageCode code) {
    const MessageWording* w = WordingOf(code);
    // A code without a row gives false.
    return w && w->german.starts_with("{0:place}");
}
