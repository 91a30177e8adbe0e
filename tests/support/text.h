// Small text helpers for reading logs in tests.
#pragma once

#include <string>

// How often `part` stands in `text`, overlapping matches included.
int occurrences(const std::string& text, const std::string& part);
