/*
 * Maps each column role to the lowercase word that printed detection results use for it, with an
 * empty text for None.
 */
#include "ImportVocabulary.h"

std::string ColumnRoleName(ColumnRole r) {
    switch (r) {
        case ColumnRole::None:
            return "";
        case ColumnRole::RunningNumber:
            return "number";
        case ColumnRole::Time:
            return "time";
        case ColumnRole::Date:
            return "date";
        case ColumnRole::SecondFraction:
            return "second_fraction";
        case ColumnRole::Oxygen:
            return "do";
        case ColumnRole::OxygenUnit:
            return "do_unit";
        case ColumnRole::Temperature:
            return "temperature";
        case ColumnRole::TemperatureUnit:
            return "temperature_unit";
        case ColumnRole::Sensor:
            return "sensor";
        case ColumnRole::RecordType:
            return "record_type";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer;
    // it gives the same empty name as None.
    return "";
}
