#pragma once

// Where an update is downloaded and unpacked: a new folder beside the bundle, on the same file system,
// so that the new bundle can take the old one's place in one rename. The folder stays locked while an
// updater uses it; one left behind by a killed updater is removed by the next.

#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace pelm::linux_desktop {

class UpdateStaging {
  public:
    // A new, locked folder beside `bundleFolder`, or why none could be made there.
    static std::variant<std::unique_ptr<UpdateStaging>, QString> create(const QString& bundleFolder);
    // Unlocks; the folder stays until remove().
    ~UpdateStaging();
    UpdateStaging(const UpdateStaging&) = delete;
    UpdateStaging& operator=(const UpdateStaging&) = delete;

    const QString& folder() const { return folder_; }
    QString archivePath() const { return folder_ + QStringLiteral("/archive"); }
    // Where the new bundle is unpacked; after the swap, the old bundle.
    QString bundlePath() const { return folder_ + QLatin1Char('/') + bundleName_; }
    const QString& bundleName() const { return bundleName_; }

    // Puts everything unpacked on disk, then exchanges the staged bundle with the installed one in one
    // step. At every moment, a kill or a power cut included, the installed bundle is the old one or the
    // new one, whole. Gives the reason when it fails, with nothing exchanged.
    std::optional<QString> swapIn();
    // Removes the folder and all it holds.
    void remove();

  private:
    UpdateStaging(QString bundleFolder, QString folder, int lock);

    QString bundleFolder_;
    QString bundleName_;
    QString folder_;
    int lock_ = -1;
};

// Removes the staging folders beside `bundleFolder` that no updater holds.
void removeAbandonedStagings(const QString& bundleFolder);

}  // namespace pelm::linux_desktop
