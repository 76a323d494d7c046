// Program start: application, visual style, the window, the event loop.

#include "translations.h"
#include "unit1.h"
#include "visualstyle.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installGermanQtTranslations(app); // before any widget: menus read it when built
    applyVisualStyle(app, DefaultStyleName, [](const QString& message) {
        QMessageBox::critical(nullptr, QString(), message);
    });
    TForm1 window;
    window.showMaximized();
    return app.exec();
}
