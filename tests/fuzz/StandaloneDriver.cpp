// The fuzz targets' main where libFuzzer is not available (GCC): every file
// of the given corpus folders once, then a fixed number of mutations of
// them drawn from a fixed seed, all under the sanitizers the target was
// built with.
//
//   fuzz_record [-runs=N] [-seed=S] [-max_len=L] [-artifact_prefix=P] DIR|FILE...
//
// A failing input is written to <artifact_prefix>crash-<seed>-<n> and the
// seed and mutation number are printed, so `-seed=S` replays the run.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));

namespace {

namespace fs = std::filesystem;

std::string g_artifactPrefix = "./";
unsigned long g_seed = 1;
long g_runs = 2000;
size_t g_maxLen = 4096;
// the input being run, written out when a property or a sanitizer stops it
std::string g_current;
std::string g_label;

void saveCurrent() {
    const std::string path = g_artifactPrefix + "crash-" + std::to_string(g_seed) + "-" + g_label;
    std::ofstream out(path, std::ios::binary);
    out.write(g_current.data(), static_cast<std::streamsize>(g_current.size()));
    std::fprintf(stderr, "\nfailing input (%s, seed %lu) written to %s\n", g_label.c_str(), g_seed,
                 path.c_str());
}

extern "C" void onSanitizerReport() { saveCurrent(); }

extern "C" void onAbort(int) {
    saveCurrent();
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void run(const std::string& input, const std::string& label) {
    g_current = input;
    g_label = label;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(g_current.data()), g_current.size());
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Bytes that mean something to the readers: separators, signs, limits,
// quotes, CP932 lead bytes and the names of the working folder.
const std::vector<std::string> kTokens = {
    "\r\n", "\n", "\r", ",", " ", "\t", "\"", "-", "+", "0", "1", "2", "32767", "32768",
    "-32768", "65536", "\x81", "\x82\xA0", "\xFC", "\xEF\xBF\xBD", "\xC2\x85", "..", "/",
    "\\", "pas6a/", "se6a/", "6a.txt", "\xE3\x80\x80", "\x00",
};

std::string mutate(std::string s, std::mt19937_64& rng, const std::vector<std::string>& corpus) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int steps = 1 + int(rng() % 4);
    for (int k = 0; k < steps; ++k) {
        switch (rng() % 8) {
        case 0: // flip a bit
            if (!s.empty()) s[pick(s.size())] ^= char(1u << (rng() % 8));
            break;
        case 1: // a random byte
            if (!s.empty()) s[pick(s.size())] = char(rng());
            else s += char(rng());
            break;
        case 2: // insert a token
            s.insert(pick(s.size() + 1), kTokens[pick(kTokens.size())]);
            break;
        case 3: { // erase a run
            if (s.empty()) break;
            const size_t at = pick(s.size());
            s.erase(at, 1 + pick(std::min<size_t>(16, s.size() - at)));
            break;
        }
        case 4: { // repeat a run
            if (s.empty()) break;
            const size_t at = pick(s.size());
            const std::string part = s.substr(at, 1 + pick(std::min<size_t>(64, s.size() - at)));
            const int times = 1 + int(rng() % 8);
            for (int t = 0; t < times; ++t) s.insert(at, part);
            break;
        }
        case 5: { // splice with another corpus entry
            const std::string& other = corpus[pick(corpus.size())];
            const size_t cut = pick(s.size() + 1);
            s = s.substr(0, cut) + other.substr(pick(other.size() + 1));
            break;
        }
        case 6: // cut off the end
            s.resize(pick(s.size() + 1));
            break;
        default: { // replace a digit run by another number
            const size_t at = s.find_first_of("0123456789", pick(s.size() + 1));
            if (at == std::string::npos) break;
            const size_t end = s.find_first_not_of("0123456789", at);
            const long v = long(rng() % 70000) - 35000;
            s.replace(at, (end == std::string::npos ? s.size() : end) - at, std::to_string(v));
            break;
        }
        }
    }
    if (s.size() > g_maxLen) s.resize(g_maxLen);
    return s;
}

bool option(const char* arg, const char* name, std::string& value) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    value = arg + n;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> corpus;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string v;
        if (option(argv[i], "-runs=", v)) {
            g_runs = std::stol(v);
        } else if (option(argv[i], "-seed=", v)) {
            g_seed = std::stoul(v);
        } else if (option(argv[i], "-max_len=", v)) {
            g_maxLen = std::stoul(v);
        } else if (option(argv[i], "-artifact_prefix=", v)) {
            g_artifactPrefix = v;
        } else if (argv[i][0] == '-') {
            // a libFuzzer option this driver has no use for
        } else if (fs::is_directory(argv[i])) {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                corpus.push_back(readAll(f));
                names.push_back(f.string());
            }
        } else {
            corpus.push_back(readAll(argv[i]));
            names.push_back(argv[i]);
        }
    }
    std::signal(SIGABRT, onAbort);
    __sanitizer_set_death_callback(onSanitizerReport);
    for (size_t i = 0; i < corpus.size(); ++i) run(corpus[i], names[i]);
    std::fprintf(stderr, "%zu corpus inputs passed\n", corpus.size());
    if (corpus.empty()) corpus.push_back(std::string());
    std::mt19937_64 rng(g_seed);
    for (long n = 0; n < g_runs; ++n) {
        const std::string& base = corpus[size_t(rng() % corpus.size())];
        run(mutate(base, rng, corpus), "mutation-" + std::to_string(n));
    }
    std::fprintf(stderr, "%ld mutations (seed %lu) passed\n", g_runs, g_seed);
    return 0;
}
