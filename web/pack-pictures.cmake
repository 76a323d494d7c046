# SPDX-License-Identifier: GPL-3.0-or-later
# Packs every PNG under DIR tighter with optipng, losslessly: the same pixels
# in fewer bytes for the browser to read whenever the page is opened.
#   cmake -DOPTIPNG=/usr/bin/optipng -DDIR=... -P pack-pictures.cmake
file(GLOB_RECURSE pictures ${DIR}/*.png)
if(NOT pictures)
    message(FATAL_ERROR "no pictures in ${DIR}")
endif()
execute_process(COMMAND ${OPTIPNG} -quiet -o2 ${pictures} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "optipng failed: ${result}")
endif()
