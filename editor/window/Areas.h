#pragma once
// Every area of the main window, for code that drives the whole window (the program's
// tests and benchmarks).
#include "editor/window/AdvancedArea.h"
#include "editor/window/CustomButtonsArea.h"
#include "editor/window/EditCommandsArea.h"
#include "editor/window/ElementDialogsArea.h"
#include "editor/window/IntegrationArea.h"
#include "editor/window/NewPageArea.h"
#include "editor/window/QuickTagsArea.h"
#include "editor/window/StyleSheetsArea.h"
#include "editor/window/TablesFramesListsArea.h"
#include "editor/window/TagListArea.h"
#include "editor/window/WritingArea.h"

namespace orvane {}  // namespace orvane
