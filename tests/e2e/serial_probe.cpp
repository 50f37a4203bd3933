// Another program that opens a serial port the way Qt programs do
// (QSerialPort), to show that such a program keeps off COM1 while ours holds
// it. Tries to open the port for reading and writing, closes it again at once,
// and writes nothing.
//
//   serial_probe PATH
//
// Prints "opened", or "refused: " and the reason. Exit status 0 when it
// opened, 1 when it was refused, 2 on bad usage.
#include <QCoreApplication>
#include <QSerialPort>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: serial_probe PATH\n", stderr);
        return 2;
    }
    QSerialPort port;
    port.setPortName(QString::fromLocal8Bit(argv[1]));
    if (port.open(QIODevice::ReadWrite)) {
        std::puts("opened");
        port.close();
        return 0;
    }
    std::printf("refused: %s (error %d)\n", qPrintable(port.errorString()), static_cast<int>(port.error()));
    return 1;
}
