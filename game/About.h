#pragma once
// The about window: the title picture, "Jak hrát?" and "Hrát!", and the credits; and the help
// page, opened from here and from the main window's menu.
#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <string>

#include "platform/vcl/forms.h"

namespace vcl {
class TImage;
}
namespace vr {
class TVrHotImage;
}

class TfrmAbout : public vcl::TForm {
public:
    TfrmAbout();

    vcl::TImage* Image;
    vr::TVrHotImage* btnJakHrat;
    vr::TVrHotImage* btnHrat;
    QPlainTextEdit* Memo1;

    void FormCreate();
    void FormKeyDown(int Key);
    void btnJakHratClick();
    void btnHratClick();

protected:
    // The memo holds the focus; its Esc and Enter reach FormKeyDown as the window's own do.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmAbout* frmAbout;

std::string HelpPagePath();    // ProgramDir + "docs/sypano.html"

// Opens the help page in the desktop's program for HTML files without waiting, or warns that
// the help is not there.
void OpenHelpPage();

// Tests see the page being opened instead of a browser starting; empty: the desktop opens it.
void SetHelpPageOpener(std::function<void(const QString& path)> opener);
