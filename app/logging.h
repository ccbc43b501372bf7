#ifndef LOGGING_H
#define LOGGING_H

#include <QLoggingCategory>

// Diagnostic categories; switch one on alone with, for example,
// QT_LOGGING_RULES="diz.*=false;diz.link=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)    // start-up, tables
Q_DECLARE_LOGGING_CATEGORY(lcLink)   // serial trace, request queue
Q_DECLARE_LOGGING_CATEGORY(lcPanels) // panel wiring and setting
Q_DECLARE_LOGGING_CATEGORY(lcWindow) // main window, calculations

#endif // LOGGING_H
