#pragma once

#include <iosfwd>
#include <string>

namespace arena {

/// The summary of a run: for each physics case, ours against bare Bullet in the same run, the ratio, its
/// goal and a verdict, read from Google Benchmark's JSON output (`--benchmark_out=FILE
/// --benchmark_out_format=json`). `reference`, when not empty, is the output of the stand-alone bare-Bullet
/// program run beside it; its figures are shown next to the in-bench bare worlds. A case over its goal is a
/// verdict in the table, not a failure: returns 2 only when `json` cannot be read, else 0.
int PrintBenchTable(const std::string &json, const std::string &reference, std::ostream &out);

}  // namespace arena
