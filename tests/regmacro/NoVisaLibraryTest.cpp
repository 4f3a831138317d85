// libregmacro loaded where no VISA library can be found: the load itself
// succeeds and every call is refused.
#include "MacroList.h"
#include "visa/visa.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using MacroFn = decltype(&viMacroExt);

class NoVisaLibrary : public ::testing::TestWithParam<ViUInt32> {
protected:
    static void SetUpTestSuite()
    {
        // By path: the loader path of this test holds no VISA library.
        s_library = dlopen(CVS_LIB_DIR "/libregmacro.so.1", RTLD_NOW | RTLD_LOCAL);
        if (s_library != nullptr)
            s_macro = reinterpret_cast<MacroFn>(dlsym(s_library, "viMacroExt"));
    }
    static void TearDownTestSuite()
    {
        if (s_library != nullptr)
            dlclose(s_library);
    }
    static inline void* s_library = nullptr;
    static inline MacroFn s_macro = nullptr;
};

TEST_P(NoVisaLibrary, EveryCountIsRefused)
{
    ASSERT_NE(s_library, nullptr) << dlerror();
    ASSERT_NE(s_macro, nullptr);
    ViUInt16 reg = 0;
    std::vector<MacroRecord> list = regmacro_test::MakeList(1, &reg, {{MACRO_OP_POKE16, 0, 1}});

    EXPECT_EQ(s_macro(1, list.data(), GetParam()), VI_ERROR_NSUP_OPER);
}

INSTANTIATE_TEST_SUITE_P(Counts, NoVisaLibrary, ::testing::Values(0u, 1u, 2u));

}  // namespace
