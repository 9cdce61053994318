#pragma once
// The application core's routines the main window calls: the application folder
// and its small files, the start-up page and the clock check.

#include "core/files.h"
#include "core/http.h"
