#include "app/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace rolk {
namespace {

// A message is the files as a QStringList in a QDataStream, after its length; the answer is "ok".
constexpr quint32 MAX_MESSAGE = 1 << 20;
const QByteArray ANSWER = "ok";

}  // namespace

QString instance_name(const QString& settings_file) {
  const QByteArray hash = QCryptographicHash::hash(QFileInfo(settings_file).absoluteFilePath().toUtf8(),
                                                   QCryptographicHash::Sha256);
  return QString("rolk2nd-chargen-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash.toHex().left(16)));
}

bool hand_over_to_running(const QString& name, const std::vector<std::filesystem::path>& files,
                          int timeout_ms) {
  QLocalSocket socket;
  // Where none runs, connecting fails at once: no socket file, or nobody behind it.
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeout_ms)) return false;
  QStringList paths;
  for (const auto& file : files) paths << QFileInfo(QString::fromStdString(file.string())).absoluteFilePath();
  QByteArray body;
  QDataStream body_out(&body, QIODevice::WriteOnly);
  body_out << paths;
  QByteArray message;
  QDataStream message_out(&message, QIODevice::WriteOnly);
  message_out << static_cast<quint32>(body.size());
  message += body;
  socket.write(message);
  if (!socket.waitForBytesWritten(timeout_ms)) return false;
  while (socket.bytesAvailable() < ANSWER.size()) {
    if (!socket.waitForReadyRead(timeout_ms)) return false;
  }
  return socket.read(ANSWER.size()) == ANSWER;
}

InstanceServer::InstanceServer(const QString& name, Opener open, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), open_(std::move(open)) {
  // Only the user's own programs may hand files over.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name) && server_->serverError() == QAbstractSocket::AddressInUseError) {
    // Either a program started at the same moment answers now, or the socket file was left
    // behind by one that was killed: only that is taken over.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(200)) {
      QLocalServer::removeServer(name);
      server_->listen(name);
    }
  }
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::take_connection);
}

bool InstanceServer::listening() const { return server_->isListening(); }

void InstanceServer::take_connection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket = QPointer<QLocalSocket>(socket)] {
      if (socket == nullptr || socket->bytesAvailable() < static_cast<qint64>(sizeof(quint32))) return;
      quint32 size = 0;
      QDataStream size_in(socket->peek(sizeof(quint32)));
      size_in >> size;
      if (size > MAX_MESSAGE) {
        socket->abort();
        return;
      }
      if (socket->bytesAvailable() < static_cast<qint64>(sizeof(quint32) + size)) return;
      socket->read(sizeof(quint32));
      QStringList paths;
      QDataStream paths_in(socket->read(size));
      paths_in >> paths;
      socket->write(ANSWER);
      socket->flush();
      std::vector<std::filesystem::path> files;
      for (const QString& path : paths) files.emplace_back(path.toStdString());
      open_(files);
    });
  }
}

}  // namespace rolk
