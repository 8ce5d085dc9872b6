#pragma once

#include <QString>

#include <zip.h>

// A libzip file source for `path`, opened by the name as the file system spells it
// (zipsource_nix.cpp, zipsource_win.cpp).
zip_source_t* fileSource(const QString& path, zip_error_t* e);
