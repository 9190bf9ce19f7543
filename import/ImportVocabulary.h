#pragma once

#include <string>

// The words of the import that the detection of the columns and the importer share: what a
// column was taken for, and the units of its readings.

// What a column of the table was taken for.
enum class ColumnRole {
    None,
    RunningNumber,    // "#", "Nr.": a count of the rows
    Time,             // the time (date and time, time of day, or elapsed time)
    Date,             // the date beside a time-of-day column
    SecondFraction,   // fractions of a second beside a time-of-day column
    Oxygen,           // dissolved oxygen, one probe per column
    OxygenUnit,       // the unit of the oxygen value in each row
    Temperature,      // water temperature
    TemperatureUnit,  // the unit of the temperature in each row
    Sensor,           // the probe's name or serial: one probe per value
    RecordType,       // readings vs calibration records
};
// The role's name in --print: "time", "do", "temperature", …; "" for None.
std::string ColumnRoleName(ColumnRole r);

enum class OxygenUnit { MgPerL, PercentSaturation };
enum class TemperatureUnit { Celsius, Fahrenheit, Kelvin };
