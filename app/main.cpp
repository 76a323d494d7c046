// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: application, visual style, the window, the event loop.
//
// --language de|en: the window's language; without it the environment's
// (an English locale means English, anything else German). Another word
// exits with status 2 and the reason on stderr.
//
// --quit-after-show: quit with status 0 as soon as the window is on screen
// (exposed), after printing its title. For checking an installed copy
// headless (QT_QPA_PLATFORM=offscreen); without the option nothing changes.
//
// --aufgabe FILE: a teacher's task (lesson/task.h) runs in the window until
// the program ends; a file that is no task is one line on stderr and exit
// status 2, before any window.
//
// --help (-h) and --version print and exit before anything of Qt starts, so
// they need no display. Any other argument is one line on stderr and exit
// status 2, in the chosen language.

#include "translations.h"
#include "unit1.h"
#include "visualstyle.h"

#include "lesson/about.h"
#include "lesson/task.h"
#include "texts/texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The language the command line asks for, else the environment's; nothing
// after printing why the word given is not a language.
std::optional<Language> chosenLanguage(int argc, char* argv[]) {
    const Language environment = languageFromEnvironment();
    Language language = environment;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::optional<std::string_view> word;
        if (argument == "--language") {
            word = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
        } else if (argument.substr(0, 11) == "--language=") {
            word = argument.substr(11);
        }
        if (!word) {
            continue;
        }
        const std::optional<Language> parsed = parseLanguage(*word);
        if (!parsed) {
            const std::string message = text(TextId::CliUnknownLanguage, environment,
                                             {std::string(*word), languageCodeList(", ")});
            std::fprintf(stderr, "%s\n", message.c_str());
            return std::nullopt;
        }
        language = *parsed;
    }
    return language;
}

// What the command line asks for besides the window's language.
struct Request {
    bool help = false;
    bool version = false;
    bool quitAfterShow = false;
    std::optional<Task> task;
};

// The arguments after the language is known; nothing after printing the
// first one that is not an option of the program.
std::optional<Request> readRequest(int argc, char* argv[], Language language) {
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--language") {
            ++i; // its word was read with the language
        } else if (argument.substr(0, 11) == "--language=") {
        } else if (argument == "--help" || argument == "-h") {
            request.help = true;
        } else if (argument == "--version") {
            request.version = true;
        } else if (argument == "--quit-after-show") {
            request.quitAfterShow = true;
        } else if (argument == "--aufgabe" || argument.substr(0, 10) == "--aufgabe=") {
            const std::string path = argument.size() > 9 ? std::string(argument.substr(10))
                                     : i + 1 < argc      ? std::string(argv[++i])
                                                         : std::string();
            TaskOutcome read = readTaskFile(path, language);
            if (!read.task) {
                std::fprintf(stderr, "%s\n", read.error.c_str());
                return std::nullopt;
            }
            request.task = std::move(read.task);
        } else {
            const std::string message =
                text(TextId::CliUnknownOption, language,
                     {std::string(argument),
                      "--language, --aufgabe, --quit-after-show, --help, --version"});
            std::fprintf(stderr, "%s\n", message.c_str());
            return std::nullopt;
        }
    }
    return request;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<Language> language = chosenLanguage(argc, argv);
    if (!language) {
        return 2;
    }
    const std::optional<Request> request = readRequest(argc, argv, *language);
    if (!request) {
        return 2;
    }
    if (request->help) {
        std::fputs(std::string(text(TextId::AppHelp, *language)).c_str(), stdout);
        return 0;
    }
    if (request->version) {
        std::fputs(versionText("schwarze-loecher", *language).c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Ties the window to its desktop entry and icon (Wayland shells need it).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.lehrprogramm.SchwarzeLoecher"));
    installQtTranslations(app, *language); // before any widget: menus read it when built
    applyVisualStyle(
        app, DefaultStyleName,
        [](const QString& message) { QMessageBox::critical(nullptr, QString(), message); },
        *language);
    TForm1 window(nullptr, WindowFit::ScaleToScreen, *language);
    if (request->task && !window.startTask(*request->task)) {
        return 2; // the window said why
    }
    window.showMaximized();
    if (request->quitAfterShow) {
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&window, &app] {
            const QWindow* handle = window.windowHandle();
            if (window.isVisible() && handle && handle->isExposed()) {
                std::printf("shown: %s\n", window.windowTitle().toUtf8().constData());
                app.quit();
            }
        });
        poll->start(10);
    }
    return app.exec();
}
