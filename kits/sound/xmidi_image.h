// Extended-MIDI images: the kit's reader of music sequences.
//
// An image is an IFF file: an optional FORM XDIR (the count of
// sequences), then CAT XMID holding one FORM XMID per sequence (a bare
// FORM XMID is taken as a one-sequence image). A sequence's EVNT chunk
// holds channel events without running status: bytes below 80h are
// delays in ticks of 1/120 s that add up, and a note-on carries its
// duration (a variable-length number) instead of a later note-off.
// The reader turns a sequence into a standard MIDI file (format 0, 60
// ticks per quarter note at 120 quarter notes a minute: the same 120
// ticks a second) that the synthesizer plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int XMIDI_TICKS_PER_SECOND = 120;
// More events than this in one sequence are refused.
constexpr std::size_t XMIDI_MAX_EVENTS = 1 << 20;

struct xmidi_event {
    uint32_t time;               // ticks from the start
    std::vector<uint8_t> bytes;  // a complete MIDI message (note-offs made from durations)
};

// The events of sequence `number`, in time order; false with the reason
// in `error` for a damaged image or an absent sequence.
bool xmidi_read(const uint8_t* image, std::size_t size, int number, std::vector<xmidi_event>& events,
                std::string& error);

// The events as a standard MIDI file.
std::vector<uint8_t> xmidi_to_smf(const std::vector<xmidi_event>& events);
