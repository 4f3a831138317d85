#include "app/CSfpApp.h"

int main(int argc, char** argv)
{
    CSfpApp app(argc, argv);
    return app.Run();
}
