// rerizor: the game's entry point. Parses the command line and hands over to GameApp.

#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    Rerizor::AppOptions options;
    if (auto exit = Rerizor::ParseOptions(argc, argv, options)) return *exit;
    return Rerizor::GameApp(options).Run();
}
