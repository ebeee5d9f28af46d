#include "common/error_handler.h"
#include "common/paths.h"
#include "common/prompter.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    velmora::Application app(argc, argv);
    if (!velmora::Paths::ensureDataFolders()) {
        velmora::prompter().error(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(velmora::Paths::dataRoot()));
        return 1;
    }
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMain"));
    main.setWindowTitle(QStringLiteral("Velmora - Ana Menü"));
    main.resize(1024, 700);
    main.show();
    return app.exec();
}
