#include "model/logging.h"

// Debug lines are off unless asked for (QT_LOGGING_RULES); a window left open
// on a bench all day should not write a trace nobody reads.
Q_LOGGING_CATEGORY(lcApp, "diz.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLink, "diz.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPanels, "diz.panels", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWindow, "diz.window", QtInfoMsg)
