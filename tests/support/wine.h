#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// Whether the test runs under wine, which keeps no access lists on a Unix file system: there an
// owner-only file cannot be told from any other.
inline bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

// The owner-only check where the system can answer it.
#define EXPECT_OWNER_ONLY(path)                                                                                        \
    do {                                                                                                               \
        if (!underWine()) {                                                                                            \
            EXPECT_TRUE(isOwnerOnly(path)) << qPrintable(path);                                                        \
        }                                                                                                              \
    } while (0)
