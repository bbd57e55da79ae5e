// The registry store's own cases: what lands in the registry, in which form, and nowhere else.
#include "RegistryBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using quillfin::testing::RegistryBackend;

namespace {

const std::string kKey = "Software\\Brenlow\\Quillfin";

// Every key path and value (name, type, data) below key, for comparing the registry before
// and after.
void snapshot(HKEY key, const std::wstring& path, std::set<std::wstring>& out)
{
    out.insert(path);
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384;
        DWORD type = 0;
        std::vector<BYTE> data(65536);
        DWORD bytes = static_cast<DWORD>(data.size());
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS)
            break;
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), bytes / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        out.insert(path + L"=" + std::wstring(name, nameLength) + L":" + std::to_wstring(type) + L":" + text);
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            snapshot(child, path + L"\\" + name, out);
            RegCloseKey(child);
        }
    }
}

std::set<std::wstring> currentUserNow()
{
    std::set<std::wstring> out;
    snapshot(HKEY_CURRENT_USER, L"", out);
    return out;
}

TEST(RegistryStoreTest, NothingLandsOutsideTheThrowawayKey)
{
    const std::set<std::wstring> before = currentUserNow();
    std::wstring rootPath;
    {
        RegistryBackend backend;
        rootPath = backend.rootPath();
        auto s = backend.open();
        s->Create(kKey);
        ASSERT_EQ(s->WriteInteger("", "HiScoreA", 12), std::nullopt);
        ASSERT_EQ(s->RaiseInteger("", "HiScoreB", 34), std::nullopt);
        ASSERT_EQ(s->WriteInteger("Sub", "HiScoreA", 5), std::nullopt);
        EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 12);

        // Inside the throwaway key: exactly the store's key, its values, and the section.
        std::set<std::wstring> added;
        for (const std::wstring& entry : currentUserNow()) {
            if (!before.count(entry))
                added.insert(entry);
        }
        const std::wstring root = L"\\" + rootPath;
        const std::wstring key = root + L"\\Software\\Brenlow\\Quillfin";
        EXPECT_EQ(added, (std::set<std::wstring>{root, root + L"\\Software", root + L"\\Software\\Brenlow", key,
                                                 key + L"=HiScoreA:1:12", key + L"=HiScoreB:1:34", key + L"\\Sub",
                                                 key + L"\\Sub=HiScoreA:1:5"}));
    }
    EXPECT_EQ(currentUserNow(), before) << "the throwaway key is gone and nothing else changed";
}

// Text values, as the decimal text with its terminating NUL counted in the data's size.
TEST(RegistryStoreTest, ValuesAreTextWithTheirNul)
{
    RegistryBackend backend;
    auto s = backend.open();
    s->Create(kKey);
    for (int value : {0, 7, 999, -5, 2147483647}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(s->WriteInteger("", "HiScoreA", value), std::nullopt);
        const std::string text = std::to_string(value);
        EXPECT_EQ(backend.typeAndSize("HiScoreA"),
                  (std::pair<DWORD, DWORD>{REG_SZ, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))}));
    }
}

// Text kept for expansion is read as it stands; values that are not text read as the default.
TEST(RegistryStoreTest, OtherValueTypesRead)
{
    RegistryBackend backend;
    auto s = backend.open();
    s->Create(kKey);

    const std::wstring expandable = L"42";
    backend.putRaw("HiScoreA", REG_EXPAND_SZ, expandable.c_str(),
                   static_cast<DWORD>((expandable.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 0), 42);

    const std::wstring unexpanded = L"%NUMBER%";
    backend.putRaw("HiScoreA", REG_EXPAND_SZ, unexpanded.c_str(),
                   static_cast<DWORD>((unexpanded.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 3), 3);

    const DWORD number = 77;
    backend.putRaw("HiScoreA", REG_DWORD, &number, sizeof number);
    EXPECT_EQ(s->ReadInteger("", "HiscoreA", 3), 3);

    // Text without its NUL, as some programs store it.
    const std::wstring bare = L"15";
    backend.putRaw("HiScoreB", REG_SZ, bare.c_str(), static_cast<DWORD>(bare.size() * sizeof(wchar_t)));
    EXPECT_EQ(s->ReadInteger("", "HiscoreB", 0), 15);

    // A non-text value is replaced by the next save.
    ASSERT_EQ(s->RaiseInteger("", "HiScoreA", 5), std::nullopt);
    EXPECT_EQ(backend.values().at("HiScoreA"), "5");
}

// A value of odd byte length holds half a character at its end. Reading it once hung the program
// at start-up for ever, asking again and again for one byte less than the value had.
TEST(RegistryStoreTest, TextOfOddByteLengthReadsAndIsReplaced)
{
    RegistryBackend backend;
    auto s = backend.open();
    s->Create(kKey);
    const wchar_t digits[] = L"4271";
    const struct {
        DWORD bytes;
        int reads;
    } cases[] = {{1, -1}, {3, 4}, {5, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        backend.putRaw("HiScoreA", REG_SZ, digits, c.bytes);
        // On a thread of its own that a hang may keep: the test fails instead of waiting with it.
        auto result = std::make_shared<std::promise<int>>();
        std::future<int> reading = result->get_future();
        std::thread([result, store = s.get()] { result->set_value(store->ReadInteger("", "HiscoreA", -1)); }).detach();
        ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the read hangs";
        EXPECT_EQ(reading.get(), c.reads);
    }
    ASSERT_EQ(s->RaiseInteger("", "HiScoreA", 50), std::nullopt);
    EXPECT_EQ(backend.values().at("HiScoreA"), "50");
}

// Another copy of the program that holds the store's lock and never lets go costs one refused
// save after the store's bound, not a window frozen for as long as it holds on.
TEST(RegistryStoreTest, LockHeldByAnotherCopyRefusesTheSaveWithinItsBound)
{
    RegistryBackend backend;
    auto s = backend.open();
    s->Create(kKey);
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Brenlow.Quillfin.HiScoreStore");
        WaitForSingleObject(mutex, INFINITE);
        held.set_value();
        release.get_future().wait();
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    });
    held.get_future().wait();
    const auto start = std::chrono::steady_clock::now();
    auto saving = std::async(std::launch::async, [&] { return s->RaiseInteger("", "HiScoreA", 9); });
    const bool ended = saving.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    const auto waited = std::chrono::steady_clock::now() - start;
    release.set_value();
    holder.join();
    ASSERT_TRUE(ended) << "the save waits for ever";
    EXPECT_EQ(saving.get(), quillfin::store::HiScoreStore::setDataError("HiScoreA"));
    EXPECT_GE(waited, quillfin::store::HiScoreStore::kLockWait);
    EXPECT_EQ(backend.values().count("HiScoreA"), 0u);
    // Once it is free again, the next save goes through.
    EXPECT_EQ(s->RaiseInteger("", "HiScoreA", 9), std::nullopt);
    EXPECT_EQ(backend.values().at("HiScoreA"), "9");
}

}  // namespace
