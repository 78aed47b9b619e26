#pragma once

#include <QString>

// What tells this running program apart from every other workstation's: the key of its rows in
// the scratch tables that every workstation shares (at most 40 characters).
QString sessionKey();
