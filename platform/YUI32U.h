#pragma once
// UI toolkit of the platform (headless: dialogs ask a responder).
#include "YAF32U.h"
#include "yui/YClipboard.h"
#include "yui/YFileDialog.h"
#include "yui/YFileName.h"
#include "yui/YMessageBox.h"
#include "yui/YPicture.h"
#include "yui/YPixmap.h"
#include "yui/YReportViewer.h"
#include "yui/YResponder.h"
#include "yui/YScriptedResponder.h"
#include "yui/YWaitIndicator.h"
#include "yui/YWorkerThread.h"
