#include "core/TextRoutines.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << brindle::ProgramVersion() << '\n';
    return 0;
}
