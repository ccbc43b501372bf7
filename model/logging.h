#ifndef LOGGING_H
#define LOGGING_H

#include <QLoggingCategory>

// Diagnostic categories. Their debug lines are off by default; switch one on
// alone with, for example, QT_LOGGING_RULES="diz.link.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)    // start-up, tables
Q_DECLARE_LOGGING_CATEGORY(lcLink)   // serial trace, request queue
Q_DECLARE_LOGGING_CATEGORY(lcPanels) // panel wiring and setting
Q_DECLARE_LOGGING_CATEGORY(lcWindow) // main window, calculations

#endif // LOGGING_H
