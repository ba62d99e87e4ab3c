// The file picker the settings panel opens: Qt's file dialog in a window of its own, above the panel,
// that leaves the panel and the light working while it is up.

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include "settings_panel/settings_model.h"

namespace pelm {

namespace {

// Lets "Choose" take the folder that is selected, where the dialog would otherwise open it: a pull may
// open a folder as well as a file or a launcher.
class ItemDialog final : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    bool acceptsFolders = false;

  protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (acceptsFolders && chosen.size() == 1 && QFileInfo(chosen.front()).isDir()) {
            // Past the file dialog's own accept, which would open the folder rather than choose it.
            QDialog::accept();  // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
    }
};

QStringList imageFilters() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return {QStringLiteral("Pictures (") + patterns.join(u' ') + u')'};
}

class DesktopFilePicker final : public FilePicker {
  public:
    explicit DesktopFilePicker(const PickerRequest& request) {
        // The settings panel bypasses the window manager, which stacks its own windows beneath such
        // windows; the picker does the same, so that it opens above the panel and takes the keyboard.
        window_ = new QFrame(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                          Qt::WindowStaysOnTopHint);
        window_->setObjectName(QStringLiteral("picker"));
        window_->setWindowTitle(request.title);
        window_->setFrameStyle(QFrame::Box | QFrame::Plain);
        window_->setLineWidth(1);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(18, 14, 18, 10);
        layout->setSpacing(4);
        auto* title = new QLabel(request.title, window_);
        QFont heading = title->font();
        heading.setBold(true);
        heading.setPointSizeF(heading.pointSizeF() * 1.15);
        title->setFont(heading);
        layout->addWidget(title);
        if (!request.message.isEmpty()) {
            auto* message = new QLabel(request.message, window_);
            message->setWordWrap(true);
            layout->addWidget(message);
        }

        dialog_ = new ItemDialog(window_, request.title, request.startFolder);
        dialog_->setWindowFlags(Qt::Widget);
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setOption(QFileDialog::DontResolveSymlinks);
        dialog_->setLabelText(QFileDialog::Accept, request.prompt);
        dialog_->setFileMode(QFileDialog::ExistingFile);
        if (request.kind == PickerRequest::Kind::image) {
            dialog_->setNameFilters(imageFilters());
        } else {
            dialog_->acceptsFolders = true;
        }
        layout->addWidget(dialog_, 1);
        window_->resize(760, 500);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = window_->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    }

    ~DesktopFilePicker() override {
        if (window_) window_->deleteLater();
    }

    void show(std::function<void(std::optional<QString>)> done) override {
        QObject::connect(dialog_, &QDialog::finished, window_,
                         [window = window_, dialog = dialog_, done](int result) {
                             std::optional<QString> path;
                             const QStringList chosen = dialog->selectedFiles();
                             if (result == QDialog::Accepted && !chosen.isEmpty()) path = chosen.front();
                             // A path typed into the name box may leave its list of completions open, a
                             // window of its own that keeps the keyboard's every arrival for itself: the
                             // panel given the keyboard next would never become the active window.
                             for (auto* box : dialog->findChildren<QLineEdit*>()) {
                                 if (QCompleter* completer = box->completer()) completer->popup()->hide();
                             }
                             window->hide();
                             // After the dialog's own handling of the click is over, so that the picker may
                             // go in `done`.
                             QMetaObject::invokeMethod(
                                 window, [done, path] { done(path); }, Qt::QueuedConnection);
                         });
        dialog_->show();
        window_->show();
    }

    void bringToFront() override {
        if (!window_) return;
        window_->show();
        window_->raise();
        activate(window_, dialog_);
        // The display gives the keyboard only to a window it shows, which a new one may not be yet.
        QTimer::singleShot(100, window_, [window = window_, dialog = dialog_] { activate(window, dialog); });
    }

  private:
    static void activate(QFrame* window, ItemDialog* dialog) {
        if (!window || !dialog) return;
        window->activateWindow();
        // Typing goes to the name box first, as in any file dialog.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            dialog->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

    QPointer<QFrame> window_;
    QPointer<ItemDialog> dialog_;
};

}  // namespace

std::unique_ptr<FilePicker> makeDesktopFilePicker(const PickerRequest& request) {
    return std::make_unique<DesktopFilePicker>(request);
}

}  // namespace pelm
