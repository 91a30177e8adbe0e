/*
 * Counts by repeated find, advancing one character: "aaa" holds "aa" twice.
 */
#include "text.h"

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
