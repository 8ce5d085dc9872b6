/*
 * Gives a file a protected access list with one entry, full access for the current user, and
 * checks such a list. Both directions rest on currentUser, whose SID goes into the entry when the
 * list is set and is compared with every entry when it is checked. An empty SID stands for
 * failure: setting then reports an error and the check refuses any entry.
 */
#include "platform/owneronly.h"

#include <QDir>
#include <QFileDevice>
#include <io.h>
#include <vector>

#include <windows.h>

#include <aclapi.h>

namespace {
// The current user's SID, from the process token.
std::vector<BYTE> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // This first call only asks for the size needed; it fails by design, and a size left at 0 is
    // caught below.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const bool ok = size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!ok) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    // The SID lies inside the token buffer, which ends with this function, so its bytes are copied
    // out.
    std::vector<BYTE> copy(GetLengthSid(sid));
    CopySid(DWORD(copy.size()), copy.data(), sid);
    return copy;
}

std::unexpected<Failure> fail(DWORD code) {
    return failed(QStringLiteral("dosya izinleri ayarlanamadı (hata %1)").arg(code));
}
} // namespace

Result<> makeOwnerOnly(QFileDevice& file) {
    // The handle Qt opened lacks WRITE_DAC: the list is set by the name behind the handle (a save
    // file's temporary name) and moves with the file when it is renamed into place.
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    wchar_t name[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleW(h, name, DWORD(std::size(name)), FILE_NAME_NORMALIZED);
    // A result as large as the buffer or larger is the size needed, not a length: the name did not
    // fit.
    if (n == 0 || n >= std::size(name)) return fail(GetLastError());
    std::vector<BYTE> sid = currentUser();
    if (sid.empty()) return fail(GetLastError());
    // The entry structure already counts the SID's first four bytes, so the sum is slightly more
    // than needed and never too small.
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + DWORD(sid.size());
    std::vector<BYTE> aclBuffer(aclSize);
    auto* acl = reinterpret_cast<PACL>(aclBuffer.data());
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid.data()))
        return fail(GetLastError());
    // Protected: nothing inherited from the folder is added back.
    const DWORD rc =
        SetNamedSecurityInfoW(name, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, acl, nullptr);
    if (rc != ERROR_SUCCESS) return fail(rc);
    return {};
}

bool isOwnerOnly(const QString& path) {
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl, nullptr,
                              &sd) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // A null list grants everyone access, so it counts as not owner-only. An unprotected list
    // fails too, as it can take entries from the folder.
    bool only = acl && GetSecurityDescriptorControl(sd, &control, &revision) && (control & SE_DACL_PROTECTED);
    const std::vector<BYTE> user = currentUser();
    for (DWORD i = 0; only && i < acl->AceCount; ++i) {
        void* ace = nullptr;
        only = GetAce(acl, i, &ace) && static_cast<ACE_HEADER*>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE &&
               !user.empty() &&
               EqualSid(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, const_cast<BYTE*>(user.data()));
    }
    // The list points into this descriptor, so it is freed only after the loop.
    LocalFree(sd);
    return only;
}
