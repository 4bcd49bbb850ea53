// sf2subset IN OUT [BANK:PROGRAM ...]
//
// Writes a SoundFont 2 file holding only the given presets of IN (bank 0,
// program 0 when none is given): their zones with generators and
// modulators, the instruments those zones use with theirs, and the samples
// those instruments play. The INFO list is copied as it is. Sample data is
// copied byte for byte, each sample followed by the 46 zero points the format
// asks for, so a synth plays the kept presets exactly as from IN.
//
// Exits 1 with a message when IN is not a SoundFont this tool understands or
// a preset is not in it; OUT is then not written.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// One chunk of a RIFF file: its id and its data (a view into the file).
struct Chunk {
    std::string id;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// The sub-chunks of a LIST's or the RIFF's body.
std::vector<Chunk> chunksIn(const uint8_t* p, uint32_t size) {
    std::vector<Chunk> out;
    uint32_t off = 0;
    while (off + 8 <= size) {
        Chunk c;
        c.id.assign(reinterpret_cast<const char*>(p + off), 4);
        c.size = get32(p + off + 4);
        if (c.size > size - off - 8) throw Error("chunk " + c.id + " runs past its list");
        c.data = p + off + 8;
        out.push_back(c);
        off += 8 + c.size + (c.size & 1);
    }
    return out;
}

// The LIST chunks of the RIFF body by their type (INFO, sdta, pdta).
std::map<std::string, Chunk> listsIn(const std::vector<Chunk>& body) {
    std::map<std::string, Chunk> lists;
    for (const Chunk& c : body) {
        if (c.id != "LIST" || c.size < 4) continue;
        Chunk inner{std::string(reinterpret_cast<const char*>(c.data), 4), c.data + 4, c.size - 4};
        lists[inner.id] = inner;
    }
    return lists;
}

const Chunk& need(const std::map<std::string, Chunk>& m, const std::string& id) {
    auto it = m.find(id);
    if (it == m.end()) throw Error("no " + id + " chunk");
    return it->second;
}

// A table of fixed-size records (the last one a terminal record).
struct Table {
    const uint8_t* data;
    size_t recSize;
    size_t count;
    const uint8_t* rec(size_t i) const { return data + i * recSize; }
};

Table table(const std::map<std::string, Chunk>& pdta, const std::string& id, size_t recSize) {
    const Chunk& c = need(pdta, id);
    if (c.size % recSize != 0 || c.size / recSize < 1) throw Error(id + " has a wrong size");
    return Table{c.data, recSize, c.size / recSize};
}

// Generator numbers that hold an index rather than a value.
constexpr uint16_t kGenInstrument = 41;
constexpr uint16_t kGenSampleId = 53;
constexpr size_t kZeroPoints = 46;

// The bag of zones from `first` to `next` (exclusive) of a preset or
// instrument, copied with their generators and modulators into `out`.
// `remap` changes the index generator (instrument or sample) to its new index.
struct Section {
    Bytes bags, mods, gens;
};

template <class Remap>
void copyZones(const Table& bag, const Table& mod, const Table& gen, size_t first, size_t next, uint16_t indexGen,
               Section& out, Remap remap) {
    if (first > next || next >= bag.count) throw Error("zone index out of range");
    for (size_t z = first; z < next; ++z) {
        const size_t g0 = get16(bag.rec(z)), g1 = get16(bag.rec(z + 1));
        const size_t m0 = get16(bag.rec(z) + 2), m1 = get16(bag.rec(z + 1) + 2);
        if (g0 > g1 || g1 >= gen.count || m0 > m1 || m1 >= mod.count) throw Error("generator or modulator index out of range");
        uint8_t b[4];
        put16(b, uint16_t(out.gens.size() / 4));
        put16(b + 2, uint16_t(out.mods.size() / 10));
        out.bags.insert(out.bags.end(), b, b + 4);
        out.mods.insert(out.mods.end(), mod.rec(m0), mod.rec(m1));
        for (size_t g = g0; g < g1; ++g) {
            uint8_t r[4];
            std::memcpy(r, gen.rec(g), 4);
            if (get16(r) == indexGen) put16(r + 2, remap(get16(r + 2)));
            out.gens.insert(out.gens.end(), r, r + 4);
        }
    }
}

// The closing bag record of a bag chunk (its own indices point past the end).
void closeSection(Section& s) {
    uint8_t b[4];
    put16(b, uint16_t(s.gens.size() / 4));
    put16(b + 2, uint16_t(s.mods.size() / 10));
    s.bags.insert(s.bags.end(), b, b + 4);
    s.mods.insert(s.mods.end(), 10, 0);
    s.gens.insert(s.gens.end(), 4, 0);
}

Bytes terminal(const char* name, size_t size) {
    Bytes r(size, 0);
    std::memcpy(r.data(), name, std::strlen(name));
    return r;
}

void append(Bytes& out, const std::string& id, const Bytes& data) {
    out.insert(out.end(), id.begin(), id.end());
    uint8_t n[4];
    put32(n, uint32_t(data.size()));
    out.insert(out.end(), n, n + 4);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
}

Bytes list(const std::string& type, const Bytes& body) {
    Bytes b(type.begin(), type.end());
    b.insert(b.end(), body.begin(), body.end());
    Bytes out;
    append(out, "LIST", b);
    return out;
}

Bytes subset(const Bytes& file, const std::vector<std::pair<int, int>>& wanted) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "sfbk", 4) != 0)
        throw Error("not a SoundFont 2 file");
    const uint32_t riffSize = get32(file.data() + 4);
    if (riffSize < 4 || riffSize > file.size() - 8) throw Error("RIFF size runs past the file");
    const auto lists = listsIn(chunksIn(file.data() + 12, riffSize - 4));
    const Chunk& info = need(lists, "INFO");
    const auto sdta = [&] {
        std::map<std::string, Chunk> m;
        for (const Chunk& c : chunksIn(need(lists, "sdta").data, need(lists, "sdta").size)) m[c.id] = c;
        return m;
    }();
    const Chunk& smpl = need(sdta, "smpl");
    const Chunk* sm24 = sdta.count("sm24") ? &sdta.at("sm24") : nullptr;
    std::map<std::string, Chunk> pdta;
    for (const Chunk& c : chunksIn(need(lists, "pdta").data, need(lists, "pdta").size)) pdta[c.id] = c;

    const Table phdr = table(pdta, "phdr", 38), pbag = table(pdta, "pbag", 4), pmod = table(pdta, "pmod", 10),
                pgen = table(pdta, "pgen", 4), inst = table(pdta, "inst", 22), ibag = table(pdta, "ibag", 4),
                imod = table(pdta, "imod", 10), igen = table(pdta, "igen", 4), shdr = table(pdta, "shdr", 46);

    // Presets, in the order of the original file.
    std::vector<size_t> presets;
    for (const auto& [bank, program] : wanted) {
        bool found = false;
        for (size_t i = 0; i + 1 < phdr.count; ++i) {
            if (get16(phdr.rec(i) + 20) == program && get16(phdr.rec(i) + 22) == bank) {
                presets.push_back(i);
                found = true;
                break;
            }
        }
        if (!found) throw Error("no preset " + std::to_string(bank) + ":" + std::to_string(program));
    }

    // New indices, given in the order they are first used.
    std::map<uint16_t, uint16_t> newInst, newSample;
    std::vector<uint16_t> instOrder, sampleOrder;
    auto useSample = [&](uint16_t s) {
        if (s + 1u >= shdr.count) throw Error("sample index out of range");
        if (newSample.emplace(s, uint16_t(sampleOrder.size())).second) sampleOrder.push_back(s);
        return newSample[s];
    };

    Section ps;
    Bytes phdrOut;
    for (size_t i : presets) {
        Bytes rec(phdr.rec(i), phdr.rec(i) + 38);
        put16(rec.data() + 24, uint16_t(ps.bags.size() / 4));
        phdrOut.insert(phdrOut.end(), rec.begin(), rec.end());
        copyZones(pbag, pmod, pgen, get16(phdr.rec(i) + 24), get16(phdr.rec(i + 1) + 24), kGenInstrument, ps,
                  [&](uint16_t in) {
                      if (in + 1u >= inst.count) throw Error("instrument index out of range");
                      if (newInst.emplace(in, uint16_t(instOrder.size())).second) instOrder.push_back(in);
                      return newInst[in];
                  });
    }
    closeSection(ps);
    {
        Bytes eop = terminal("EOP", 38);
        put16(eop.data() + 24, uint16_t(ps.bags.size() / 4 - 1));
        phdrOut.insert(phdrOut.end(), eop.begin(), eop.end());
    }

    Section is;
    Bytes instOut;
    for (uint16_t i : instOrder) {
        Bytes rec(inst.rec(i), inst.rec(i) + 22);
        put16(rec.data() + 20, uint16_t(is.bags.size() / 4));
        instOut.insert(instOut.end(), rec.begin(), rec.end());
        copyZones(ibag, imod, igen, get16(inst.rec(i) + 20), get16(inst.rec(i + 1) + 20), kGenSampleId, is, useSample);
    }
    closeSection(is);
    {
        Bytes eoi = terminal("EOI", 22);
        put16(eoi.data() + 20, uint16_t(is.bags.size() / 4 - 1));
        instOut.insert(instOut.end(), eoi.begin(), eoi.end());
    }

    // A stereo sample's partner comes along (it may be linked to it alone).
    for (size_t k = 0; k < sampleOrder.size(); ++k) {
        const uint8_t* h = shdr.rec(sampleOrder[k]);
        const uint16_t type = get16(h + 44);
        if (type & 0x8000) throw Error("ROM samples are not supported");
        if (type & (2 | 4 | 8)) useSample(get16(h + 42));
    }

    const size_t points = smpl.size / 2;
    Bytes smplOut, sm24Out, shdrOut;
    for (uint16_t s : sampleOrder) {
        Bytes h(shdr.rec(s), shdr.rec(s) + 46);
        const uint32_t start = get32(h.data() + 20), end = get32(h.data() + 24);
        const uint32_t loopStart = get32(h.data() + 28), loopEnd = get32(h.data() + 32);
        if (start > end || end > points) throw Error("sample data out of range");
        const uint32_t at = uint32_t(smplOut.size() / 2);
        smplOut.insert(smplOut.end(), smpl.data + 2 * size_t(start), smpl.data + 2 * size_t(end));
        smplOut.insert(smplOut.end(), 2 * kZeroPoints, 0);
        if (sm24) {
            if (end > sm24->size) throw Error("sm24 data out of range");
            sm24Out.insert(sm24Out.end(), sm24->data + start, sm24->data + end);
            sm24Out.insert(sm24Out.end(), kZeroPoints, 0);
        }
        // the loop points move with the sample (they may lie outside it)
        put32(h.data() + 20, at);
        put32(h.data() + 24, at + (end - start));
        put32(h.data() + 28, uint32_t(int64_t(at) + (int64_t(loopStart) - start)));
        put32(h.data() + 32, uint32_t(int64_t(at) + (int64_t(loopEnd) - start)));
        const uint16_t type = get16(h.data() + 44);
        put16(h.data() + 42, (type & (2 | 4 | 8)) ? newSample.at(get16(h.data() + 42)) : 0);
        shdrOut.insert(shdrOut.end(), h.begin(), h.end());
    }
    {
        Bytes eos = terminal("EOS", 46);
        shdrOut.insert(shdrOut.end(), eos.begin(), eos.end());
    }
    if (sm24Out.size() & 1) sm24Out.push_back(0);

    Bytes sdtaBody;
    append(sdtaBody, "smpl", smplOut);
    if (sm24) append(sdtaBody, "sm24", sm24Out);
    Bytes pdtaBody;
    append(pdtaBody, "phdr", phdrOut);
    append(pdtaBody, "pbag", ps.bags);
    append(pdtaBody, "pmod", ps.mods);
    append(pdtaBody, "pgen", ps.gens);
    append(pdtaBody, "inst", instOut);
    append(pdtaBody, "ibag", is.bags);
    append(pdtaBody, "imod", is.mods);
    append(pdtaBody, "igen", is.gens);
    append(pdtaBody, "shdr", shdrOut);
    if (ps.gens.size() / 4 > 0xFFFF || is.gens.size() / 4 > 0xFFFF) throw Error("too many generators");

    Bytes body{'s', 'f', 'b', 'k'};
    for (const Bytes& l : {list("INFO", Bytes(info.data, info.data + info.size)), list("sdta", sdtaBody),
                           list("pdta", pdtaBody)})
        body.insert(body.end(), l.begin(), l.end());
    Bytes out;
    append(out, "RIFF", body);
    return out;
}

std::pair<int, int> parsePreset(const std::string& s) {
    const auto colon = s.find(':');
    try {
        if (colon == std::string::npos) throw Error("");
        size_t n1 = 0, n2 = 0;
        const int bank = std::stoi(s.substr(0, colon), &n1), program = std::stoi(s.substr(colon + 1), &n2);
        if (n1 != colon || n2 != s.size() - colon - 1 || bank < 0 || bank > 128 || program < 0 || program > 127)
            throw Error("");
        return {bank, program};
    } catch (const std::exception&) {
        throw Error("preset must be BANK:PROGRAM, not " + s);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sf2subset IN OUT [BANK:PROGRAM ...]\n");
        return 2;
    }
    try {
        std::vector<std::pair<int, int>> wanted;
        for (int i = 3; i < argc; ++i) wanted.push_back(parsePreset(argv[i]));
        if (wanted.empty()) wanted.push_back({0, 0});
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw Error("cannot read the file");
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Bytes out = subset(file, wanted);
        const std::string tmp = std::string(argv[2]) + ".tmp";
        {
            std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
            o.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
            if (!o.flush()) throw Error(std::string("cannot write ") + tmp);
        }
        if (std::rename(tmp.c_str(), argv[2]) != 0) throw Error(std::string("cannot rename to ") + argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sf2subset: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
