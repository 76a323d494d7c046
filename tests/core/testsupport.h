// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the core's GoogleTest programs share: doubles compared to twelve
// significant digits, and row names for parameterised tests.

#include "testwindow.h"

#include "systems/referencesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

// Equal to twelve significant digits; an expected value within 1e-12 of zero
// asks for the same of the actual one; infinities and NaN only match their
// own kind. Results computed in a different order than the expected value
// (185.39 * 86400 against a sum of converted slider steps) differ in the last
// bits only.
inline ::testing::AssertionResult sameDouble(const char* actualText, const char* expectedText,
                                             double actual, double expected) {
    bool same = false;
    if (std::isnan(expected)) {
        same = std::isnan(actual);
    } else if (std::isinf(expected)) {
        same = std::isinf(actual) && (actual < 0) == (expected < 0);
    } else if (std::abs(expected) <= 1e-12) {
        same = std::abs(actual) <= 1e-12;
    } else {
        same = std::abs(actual - expected) * 1e12 <= std::min(std::abs(actual), std::abs(expected));
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actualText << " is " << ::testing::PrintToString(actual) << ", " << expectedText
           << " is " << ::testing::PrintToString(expected) << " (twelve digits differ)";
}
#define ASSERT_SAME_DOUBLE(actual, expected) ASSERT_PRED_FORMAT2(sameDouble, actual, expected)
#define EXPECT_SAME_DOUBLE(actual, expected) EXPECT_PRED_FORMAT2(sameDouble, actual, expected)

// A parameterised test's name from its row's description ("e 0.9, omega 260
// deg" -> "e_0_9__omega_260_deg"): GoogleTest takes letters, digits and '_'.
inline std::string rowName(std::string_view description) {
    std::string name(description);
    for (char& c : name) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            c = '_';
        }
    }
    return name;
}

// Rows of a parameterised test are structs with a `name`: the test takes it.
struct RowName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return rowName(info.param.name);
    }
};

struct SystemRow {
    std::string name;
    SystemId system;
};

// One row per reference system, named by its caption.
inline std::vector<SystemRow> systemRows() {
    std::vector<SystemRow> rows;
    for (const ReferenceSystem& s : referenceSystems()) {
        rows.push_back({std::string(s.Caption), s.id});
    }
    return rows;
}
