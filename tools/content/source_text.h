// The demo world's text sources as the content builder reads them: whole
// files, line by line, with faults named by file and line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct source_line {
    int number;        // 1-based
    std::string text;  // without its line end and surrounding blanks
};

// "FILE:LINE: what" (LINE 0: "FILE: what").
class source_fault : public std::runtime_error {
public:
    source_fault(const std::string& path, int line, const std::string& what);
};

// Every line of a source. A missing file is a fault when `required`, else
// no lines. A file that ends early is a fault: its last line has no line
// end, or a block opened with "{" is not closed with "}" (or a "}" closes
// none).
std::vector<source_line> source_read(const std::string& path, bool required);

// A line as quoted in a message: control characters shown as '?'.
std::string source_printable(const std::string& text);
