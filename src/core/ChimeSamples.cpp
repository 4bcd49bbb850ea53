/*
 * Turns a chime sample set into the little-endian file described in ChimeSamples.h, and back.
 * encodeChimeSamples writes the 16-byte header, then one 16-byte row per note, then every note's
 * frames in row order. decodeChimeSamples copies everything into vectors, while viewChimeSamples
 * only points into the caller's bytes. Both readers accept the bytes only when the header and each
 * row's key, velocity and frame count are in range and the frames fill the rest of the bytes
 * exactly; otherwise they leave the note list empty.
 */
#include "core/ChimeSamples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kap {

namespace {

// The first 8 bytes of every file. A mismatch rejects the bytes before any count is read.
constexpr char kMagic[8] = {'K', 'A', 'P', 'C', 'H', 'I', 'M', '1'};
// More than any chime needs; a larger count or note is a damaged file.
constexpr uint32_t kMaxNotes = 128;
// Ten seconds at the highest accepted rate of 192000; this caps one note's frame count.
constexpr uint32_t kMaxFrames = 10u * 192000u;

// Writes the least significant byte first whatever the host's byte order, so 0x01020304 becomes 04
// 03 02 01.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The caller must ensure at + 4 <= in.size(); nothing is checked here.
uint32_t get32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
    return v;
}

} // namespace

const ChimeNote* ChimeSamples::find(int key, int velocity) const {
    for (const ChimeNote& n : notes)
        if (n.key == key && n.velocity == velocity) return &n;
    return nullptr;
}

int16_t toPcm16(float v) {
    // The value is clamped before scaling, so 1.5 gives 32767 and -1 gives -32767; -32768 is never
    // produced.
    const float scaled = std::round(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    return int16_t(scaled);
}

std::string encodeChimeSamples(const ChimeSamples& s) {
    std::string out(kMagic, sizeof kMagic);
    put32(out, uint32_t(s.sampleRate));
    put32(out, uint32_t(s.notes.size()));
    for (const ChimeNote& n : s.notes) {
        put32(out, uint32_t(n.key));
        put32(out, uint32_t(n.velocity));
        put32(out, uint32_t(n.holdMs));
        // All rows are written before any frames, so a reader knows every note's length before it
        // reaches the samples.
        put32(out, uint32_t(n.frames.size()));
    }
    for (const ChimeNote& n : s.notes)
        for (int16_t f : n.frames) {
            out.push_back(char(uint16_t(f) & 0xFF));
            out.push_back(char(uint16_t(f) >> 8));
        }
    return out;
}

bool viewChimeSamples(const char* bytes, size_t size, int& sampleRate, std::vector<ChimeNoteView>& notes) {
    // Frames are read in place as int16, which matches the file only on little-endian hosts.
    static_assert(std::endian::native == std::endian::little, "the sample file is little-endian");
    notes.clear();
    if (size < 16 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    // Only the header and at most kMaxNotes rows are copied, for get32; the frames are never
    // copied. With count 2 the rows end at 16 + 2*16 = 48, where the first note's frames start.
    const std::string head(bytes, std::min<size_t>(size, 16 + size_t(kMaxNotes) * 16));
    const uint32_t rate = get32(head, 8), count = get32(head, 12);
    // Size is checked before any row is read, so every get32 on head stays inside the bytes copied
    // into it.
    if (rate == 0 || rate > 192000 || count > kMaxNotes || size < 16 + size_t(count) * 16) return false;
    std::vector<ChimeNoteView> out;
    size_t at = 16 + size_t(count) * 16;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t row = 16 + size_t(i) * 16;
        ChimeNoteView v;
        v.key = int(get32(head, row));
        v.velocity = int(get32(head, row + 4));
        const uint32_t frames = get32(head, row + 12);
        if (v.key < 0 || v.key > 127 || v.velocity < 1 || v.velocity > 127 || frames > kMaxFrames) return false;
        v.count = frames;
        v.frames = reinterpret_cast<const int16_t*>(bytes + at);
        // Each frame is 2 bytes. at may pass size here, but the final check rejects that before
        // any view is handed out.
        at += size_t(frames) * 2;
        out.push_back(v);
    }
    // Trailing bytes and missing frames both reject the file. Only after this are sampleRate and
    // notes set.
    if (at != size) return false;
    sampleRate = int(rate);
    notes = std::move(out);
    return true;
}

bool decodeChimeSamples(const std::string& bytes, ChimeSamples& out) {
    // Emptied first, so every early false leaves out empty.
    out = ChimeSamples{};
    if (bytes.size() < 16 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    const uint32_t rate = get32(bytes, 8), count = get32(bytes, 12);
    if (rate == 0 || rate > 192000 || count > kMaxNotes) return false;
    size_t at = 16;
    if (bytes.size() < at + size_t(count) * 16) return false;
    ChimeSamples s;
    s.sampleRate = int(rate);
    size_t total = 0;
    for (uint32_t i = 0; i < count; ++i, at += 16) {
        ChimeNote n;
        n.key = int(get32(bytes, at));
        n.velocity = int(get32(bytes, at + 4));
        n.holdMs = int(get32(bytes, at + 8));
        const uint32_t frames = get32(bytes, at + 12);
        if (n.key < 0 || n.key > 127 || n.velocity < 1 || n.velocity > 127 || frames > kMaxFrames) return false;
        n.frames.resize(frames);
        // total counts frames over all notes. At most 128 * 1920000, so total * 2 in the final
        // size test stays far from overflow.
        total += frames;
        s.notes.push_back(std::move(n));
    }
    // Checked before any frame is read, so the copy loop below never reads past the end.
    if (bytes.size() != at + total * 2) return false;
    for (ChimeNote& n : s.notes)
        for (int16_t& f : n.frames) {
            // Two bytes, low byte first, are joined as unsigned and then cast to int16.
            f = int16_t(uint16_t(uint8_t(bytes[at]) | (uint16_t(uint8_t(bytes[at + 1])) << 8)));
            at += 2;
        }
    out = std::move(s);
    return true;
}

} // namespace kap
