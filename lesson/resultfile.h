// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The three kinds of result file: the chart as a picture (PNG), the A4
// result sheet (PDF) and the points with the curve as a table (CSV).
enum class ResultFile { Picture, Sheet, Table };
