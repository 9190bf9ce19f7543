#pragma once

#include <string>
#include <vector>

#include "ImportSettings.h"
#include "ImportVocabulary.h"
#include "Message.h"

// Which columns of a table hold what: found from the header's words and the rows' contents.

// One probe's oxygen column.
struct OxygenSource {
    int column = -1;      // 0-based
    int unitColumn = -1;  // a column that names each row's unit ("mg/l", "%"); −1: none
    OxygenUnit unit = OxygenUnit::MgPerL;
};

struct ColumnPlan {
    TimeFormat time;          // kind None: no time column
    int timeColumn = -1;      // the date-and-time, time-of-day or elapsed-time column
    int dateColumn = -1;      // the date beside a time-of-day column (kind DateAndTime)
    int fractionColumn = -1;  // fractions of a second beside a time-of-day column
    std::vector<OxygenSource> oxygen;
    int temperatureColumn = -1;
    int temperatureUnitColumn = -1;
    TemperatureUnit temperatureUnit = TemperatureUnit::Celsius;
    int sensorColumn = -1;
    int recordTypeColumn = -1;
    std::vector<ColumnRole> roles;  // per column
};

// Plans the columns from the header fields (empty without a header line) and a sample of the
// rows' fields. Settings that name columns win over the detection. The plan, or a message naming
// `line` (the header line, else the first row) when a named column does not exist or no oxygen
// column is found.
Outcome<ColumnPlan> PlanColumns(const std::vector<std::string>& header,
                                const std::vector<std::vector<std::string>>& sample, char decimal,
                                const ImportSettings& settings, int line);

// Whether a record-type field marks a calibration: "CL", "CAL", "Calibration", "Kalibrierung" (any
// case); a name such as "Calypso" does not.
bool IsCalibrationMark(std::string_view field);
