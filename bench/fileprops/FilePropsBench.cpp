// Cost of the file properties' contents list, which every save, hold and
// automatic backup builds anew: a heading with one item per object, as a
// scene of that many objects gives, then both property streams written to
// a compound file in memory.  The baseline, measured in the same run, puts
// the same texts into task memory one by one and writes their bytes to a
// stream of the same kind of file: what any list of them costs.  Prints
// milliseconds and microseconds per item at each size (a linear list costs
// the same per item at every size); asserts nothing.
//   fileprops_bench [rounds] [items ...]   (defaults 3, 10000 and 80000)
#include <bench/BenchTiming.h>
#include <files/properties/FilePropertyStore.h>

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultRounds = 3;
constexpr int kDefaultSizes[] = {10000, 80000};

std::vector<std::string> ItemTexts(int count)
{
    std::vector<std::string> texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts.push_back("Box" + std::to_string(100000 + i));
    return texts;
}

// A new compound file on a global memory block; null when it cannot be made.
IStorage* MemoryStorage()
{
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
        return nullptr;
    if (FAILED(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)))
        storage = nullptr;
    bytes->Release();
    return storage;
}

bool BuildAndWrite(const std::vector<std::string>& texts)
{
    FilePropertyStore store;
    if (!store.AddContentsHeading("Objects"))
        return false;
    for (const std::string& text : texts) {
        if (!store.AddContentsItem(text.c_str()))
            return false;
    }
    IStorage* storage = MemoryStorage();
    const bool written = storage && store.WritePropertySets(storage);
    if (storage)
        storage->Release();
    return written;
}

bool Baseline(const std::vector<std::string>& texts)
{
    std::vector<char*> copies;
    std::vector<BYTE> bytes;
    for (const std::string& text : texts) {
        char* copy = static_cast<char*>(CoTaskMemAlloc(text.size() + 1));
        if (!copy)
            break;
        memcpy(copy, text.c_str(), text.size() + 1);
        copies.push_back(copy);
        bytes.insert(bytes.end(), copy, copy + text.size() + 1);
    }
    bool ok = copies.size() == texts.size();
    IStorage* storage = MemoryStorage();
    IStream* stream = nullptr;
    ULONG written = 0;
    ok = ok && storage &&
         SUCCEEDED(
             storage->CreateStream(L"Items", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream)) &&
         SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) && written == bytes.size();
    if (stream)
        stream->Release();
    if (storage)
        storage->Release();
    for (char* copy : copies)
        CoTaskMemFree(copy);
    return ok;
}

// The best time of `rounds` runs; a failed run gives -1.
double Best(int rounds, const std::function<bool()>& run)
{
    double best = -1.0;
    for (int i = 0; i < rounds; ++i) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        const bool ok = run();
        QueryPerformanceCounter(&end);
        if (!ok)
            return -1.0;
        const double ms = Milliseconds(start, end);
        best = best < 0.0 ? ms : std::min(best, ms);
    }
    return best;
}

void Report(const char* what, double ms, int items, double baseline)
{
    if (ms < 0.0) {
        std::printf("  %-34s failed\n", what);
        return;
    }
    std::printf("  %-34s %9.2f ms  %7.3f us per item  (%5.1f x baseline)\n", what, ms, 1000.0 * ms / items,
                baseline > 0.0 ? ms / baseline : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kDefaultRounds;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes.assign(std::begin(kDefaultSizes), std::end(kDefaultSizes));
    if (rounds <= 0 || std::any_of(sizes.begin(), sizes.end(), [](int n) { return n <= 0; })) {
        std::fprintf(stderr, "usage: fileprops_bench [rounds > 0] [items > 0 ...]\n");
        return 1;
    }
    CoInitialize(nullptr);
    int status = 0;
    for (int items : sizes) {
        const std::vector<std::string> texts = ItemTexts(items);
        const double baseline = Best(rounds, [&] { return Baseline(texts); });
        const double list = Best(rounds, [&] { return BuildAndWrite(texts); });
        std::printf("file properties contents list, %d items, best of %d\n", items, rounds);
        Report("baseline: texts copied and written", baseline, items, baseline);
        Report("contents list built and written", list, items, baseline);
        if (baseline < 0.0 || list < 0.0)
            status = 1;
    }
    CoUninitialize();
    return status;
}
