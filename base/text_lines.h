// Lines of text: a line ends in CR LF, in LF alone or in CR alone (files
// kept with the line ends of other systems), each one line end, and no
// byte of the next line is lost. Every reader of the game's text files,
// from memory or from a stream, splits its lines here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Bytes in memory as a source of a text's bytes.
struct text_memory_source {
    const unsigned char* next;
    const unsigned char* end;
    int get() { return next < end ? *next++ : EOF; }
    int peek() const { return next < end ? *next : EOF; }
};

// A stdio stream as a source of a text's bytes.
struct text_stream_source {
    std::FILE* file;
    int get() { return std::getc(file); }
    int peek() const
    {
        const int c = std::getc(file);
        if (c != EOF)
            std::ungetc(c, file);
        return c;
    }
};

// Takes the next line from `source`: each byte before its line end goes
// to `put`, at most `limit` of them. Returns the line end taken ("\r\n",
// "\n" or "\r"); "" when the source ended first, or when `limit` bytes
// came before the line end, which is then left for the next call.
template <typename Source, typename Put>
std::string_view text_line_take(Source& source, std::size_t limit, Put put)
{
    for (std::size_t taken = 0; taken < limit; ++taken) {
        const int c = source.get();
        if (c == EOF)
            return "";
        if (c == '\n')
            return "\n";
        if (c == '\r') {
            if (source.peek() != '\n')
                return "\r";
            source.get();
            return "\r\n";
        }
        put(static_cast<char>(c));
    }
    return "";
}

// The next line of a stream's text, whole however long, without its
// line end; a last line without an end is one too. False at the end of
// the stream.
inline bool text_stream_piece(std::FILE* file, std::string& piece)
{
    piece.clear();
    text_stream_source source{file};
    const std::string_view end = text_line_take(source, SIZE_MAX, [&](char c) { piece += c; });
    return !piece.empty() || !end.empty();
}

// The line of `text` that begins at `at`, without its line end; `at`
// moves past both. False at the end of the text.
inline bool text_next_line(std::string_view text, std::size_t& at, std::string& line)
{
    if (at >= text.size())
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    text_memory_source source{bytes + at, bytes + text.size()};
    line.clear();
    text_line_take(source, SIZE_MAX, [&](char c) { line += c; });
    at = static_cast<std::size_t>(source.next - bytes);
    return true;
}
