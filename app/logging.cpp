/*
 * Defines the four categories declared in app/logging.h under their diz.* names.
 */
#include "app/logging.h"

Q_LOGGING_CATEGORY(lcApp, "diz.app")
Q_LOGGING_CATEGORY(lcLink, "diz.link")
Q_LOGGING_CATEGORY(lcPanels, "diz.panels")
Q_LOGGING_CATEGORY(lcWindow, "diz.window")
