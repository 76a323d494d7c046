// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The measurement files of assets/data, compiled into the program at build
// time (systems/CMakeLists.txt lists them): the files stay the one source,
// and a front end without a file system or Qt resources has them too.

struct EmbeddedFile {
    std::string_view name;  // the file name, e.g. "gaia_bh1.csv"
    std::string_view bytes; // its content, unchanged
};

// Every embedded file, in the order the build lists them.
const std::vector<EmbeddedFile>& embeddedDataFiles();

// The content of the file called `name`; empty when there is none.
inline std::optional<std::string_view> embeddedDataFile(std::string_view name) {
    for (const EmbeddedFile& file : embeddedDataFiles()) {
        if (file.name == name) {
            return file.bytes;
        }
    }
    return std::nullopt;
}
