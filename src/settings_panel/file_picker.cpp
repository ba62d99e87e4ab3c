// The file picker the settings panel opens: the desktop's file dialog as a window of its own, above the
// panel, that leaves the panel and the light working while it is up.

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QStringList>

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
            QDialog::accept();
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
        dialog_ = new ItemDialog(nullptr, request.title, request.startFolder);
        dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
        // The panel floats above ordinary windows, so the picker must too, or it would open behind it.
        dialog_->setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setOption(QFileDialog::DontResolveSymlinks);
        dialog_->setLabelText(QFileDialog::Accept, request.prompt);
        if (request.kind == PickerRequest::Kind::image) {
            dialog_->setFileMode(QFileDialog::ExistingFile);
            dialog_->setNameFilters(imageFilters());
        } else {
            dialog_->setFileMode(QFileDialog::ExistingFile);
            dialog_->acceptsFolders = true;
        }
        if (!request.message.isEmpty()) {
            if (auto* grid = qobject_cast<QGridLayout*>(dialog_->layout())) {
                auto* message = new QLabel(request.message, dialog_);
                message->setWordWrap(true);
                grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
            }
        }
    }

    ~DesktopFilePicker() override {
        if (dialog_) dialog_->deleteLater();
    }

    void show(std::function<void(std::optional<QString>)> done) override {
        QObject::connect(dialog_, &QDialog::finished, dialog_, [dialog = dialog_, done](int result) {
            std::optional<QString> path;
            const QStringList chosen = dialog->selectedFiles();
            if (result == QDialog::Accepted && !chosen.isEmpty()) path = chosen.front();
            // After the dialog's own handling of the click is over, so that the picker may go in `done`.
            QMetaObject::invokeMethod(
                dialog, [done, path] { done(path); }, Qt::QueuedConnection);
        });
        dialog_->open();
    }

    void bringToFront() override {
        if (!dialog_) return;
        dialog_->show();
        dialog_->raise();
        dialog_->activateWindow();
    }

  private:
    QPointer<ItemDialog> dialog_;
};

}  // namespace

std::unique_ptr<FilePicker> makeDesktopFilePicker(const PickerRequest& request) {
    return std::make_unique<DesktopFilePicker>(request);
}

}  // namespace pelm
