#pragma once

// The update feed: one JSON object that names a build, its display version and its archive's address,
// length and SHA-256 hash, with an Ed25519 signature over all of them and the program's identifier:
//
//   {"build": 22, "version": "1.1", "archive": "https://…/Pelmlight-22.tar.gz",
//    "length": 1234, "sha256": "<64 hex digits>", "signature": "<base64>"}
//
// The signature covers the text that updateSignedText gives, so that no JSON spelling matters.

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

#include "platform/updater.h"

namespace pelm {

inline constexpr qsizetype kUpdatePublicKeyBytes = 32;
inline constexpr qsizetype kUpdateSecretKeyBytes = 64;

// The key of Info.json's "UpdatePublicKey": base64 of 32 bytes; nothing for anything else.
std::optional<QByteArray> readUpdatePublicKey(const QString& base64);

// What the signature covers, line by line.
QByteArray updateSignedText(const UpdateItem& item, const QString& identifier);

// The item of a feed whose signature holds for `publicKey` and `identifier`, or what is wrong with it.
// Archives longer than `longestArchive` bytes are refused.
std::variant<UpdateItem, QString> readUpdateFeed(const QByteArray& feed, const QByteArray& publicKey,
                                                 const QString& identifier, qint64 longestArchive);

// A feed for `item`, signed with a 64-byte Ed25519 secret key.
QByteArray writeUpdateFeed(const UpdateItem& item, const QString& identifier, const QByteArray& secretKey);

}  // namespace pelm
