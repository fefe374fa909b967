#pragma once
// Reads the telemetry files the game writes: a header row of column names, then a row a sample.
#include <sstream>
#include <string>

namespace test_support {

// The last row's value in the named column; empty when the file has no such column or no rows.
inline std::string lastCsvValue(const std::string& csv, const std::string& column) {
    std::istringstream rows(csv);
    std::string header, row, last;
    std::getline(rows, header);
    while (std::getline(rows, row)) last = row;
    std::istringstream names(header), values(last);
    std::string name, value;
    while (std::getline(names, name, ',') && std::getline(values, value, ','))
        if (name == column) return value;
    return "";
}

}  // namespace test_support
