#include "framework/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/EntryPoint.h"
#include "framework/HandleMap.h"
#include "framework/WindowClass.h"
#include "framework/WindowProcedure.h"

namespace {

// A window object whose creation record a test may shape, counting its final
// messages and able to refuse WM_CREATE.
class ShapedWindow : public Window {
 public:
  std::function<void(CREATESTRUCTA*)> shape;
  bool refuseCreate = false;
  int finalMessages = 0;

  ~ShapedWindow() override {
    if (handle != nullptr && IsWindow(handle)) DestroyWindow(handle);
  }
  void preCreate(CREATESTRUCTA* creation) override {
    if (shape) shape(creation);
  }
  bool filterMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message == WM_CREATE && refuseCreate) {
      *result = -1;
      return true;
    }
    return false;
  }
  void onFinalMessage() override { ++finalMessages; }
};

std::string classNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

WNDPROC procedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

// Classes belong to a module; the entry point would have stored the program's.
class WindowCreation : public ::testing::Test {
 protected:
  void SetUp() override { instanceHandle = GetModuleHandleA(nullptr); }
  void TearDown() override { instanceHandle = nullptr; }
};

TEST_F(WindowCreation, CreateWithoutChangesMakesAQuillonWindowBoundToTheObject) {
  ShapedWindow first;
  ASSERT_TRUE(first.create(nullptr));
  EXPECT_EQ(classNameOf(first.handle), "Quillon Window");
  EXPECT_EQ(HandleMap::find(first.handle), &first);
  EXPECT_EQ(procedureOf(first.handle), windowProcedure);
  EXPECT_EQ(first.previousProcedure, nullptr);

  // The class exists now: a second create adopts it instead of registering.
  WindowClass again;
  EXPECT_TRUE(again.registerClass(nullptr));
  EXPECT_EQ(again.atom, 0);
  EXPECT_EQ(again.lpfnWndProc, windowProcedure);
  ShapedWindow second;
  EXPECT_TRUE(second.create(nullptr));
}

TEST_F(WindowCreation, EmptyClassNameMeansTheDefaultClass) {
  ShapedWindow window;
  window.shape = [](CREATESTRUCTA* creation) { creation->lpszClass = ""; };
  ASSERT_TRUE(window.create(nullptr));
  EXPECT_EQ(classNameOf(window.handle), "Quillon Window");
}

TEST_F(WindowCreation, ParentFromTheRecordUnlessCreateIsGivenOne) {
  ShapedWindow recordParent, argumentParent;
  ASSERT_TRUE(recordParent.create(nullptr));
  ASSERT_TRUE(argumentParent.create(nullptr));
  HWND fromRecord = recordParent.handle;

  ShapedWindow child;
  child.shape = [fromRecord](CREATESTRUCTA* creation) {
    creation->hwndParent = fromRecord;
    creation->style = WS_CHILD;
    creation->x = creation->y = 0;
    creation->cx = creation->cy = 10;
  };
  ASSERT_TRUE(child.create(nullptr));
  EXPECT_EQ(GetParent(child.handle), fromRecord);

  ShapedWindow overridden;
  overridden.shape = child.shape;
  ASSERT_TRUE(overridden.create(argumentParent.handle));
  EXPECT_EQ(GetParent(overridden.handle), argumentParent.handle);
}

// A class whose procedure is someone else's is brought onto the framework's
// road by subclassing, keeping the class's own procedure for what it declines.
TEST_F(WindowCreation, SystemClassIsSubclassed) {
  WNDCLASSEXA button{};
  button.cbSize = sizeof button;
  ASSERT_NE(GetClassInfoExA(nullptr, "BUTTON", &button), 0);

  ShapedWindow window;
  window.shape = [](CREATESTRUCTA* creation) {
    creation->lpszClass = "BUTTON";
    creation->lpszName = "press";
  };
  ASSERT_TRUE(window.create(nullptr));
  EXPECT_EQ(HandleMap::find(window.handle), &window);
  EXPECT_EQ(procedureOf(window.handle), windowProcedure);
  ASSERT_NE(window.previousProcedure, nullptr);
  EXPECT_EQ(window.previousProcedure, button.lpfnWndProc);

  char text[16] = {};
  GetWindowTextA(window.handle, text, sizeof text);
  EXPECT_STREQ(text, "press");
  window.unsubclassWindow();
}

TEST_F(WindowCreation, CreateExTakesTheRectangle) {
  ShapedWindow window;
  RECT where{10, 20, 110, 70};
  ASSERT_TRUE(window.createEx("Quillon Window", &where, "placed", WS_POPUP, 0, nullptr, nullptr));
  RECT got{};
  ASSERT_TRUE(GetWindowRect(window.handle, &got));
  EXPECT_EQ(got.left, 10);
  EXPECT_EQ(got.top, 20);
  EXPECT_EQ(got.right - got.left, 100);
  EXPECT_EQ(got.bottom - got.top, 50);
  EXPECT_EQ(HandleMap::find(window.handle), &window);
}

TEST_F(WindowCreation, CreateExWithoutRectangleUsesTheSystemDefaults) {
  ShapedWindow window;
  ASSERT_TRUE(window.createEx("Quillon Window", nullptr, "default", WS_OVERLAPPEDWINDOW, 0, nullptr, nullptr));
  RECT got{};
  ASSERT_TRUE(GetWindowRect(window.handle, &got));
  // CW_USEDEFAULT for the size of an overlapped window means a real size.
  EXPECT_GT(got.right - got.left, 0);
  EXPECT_GT(got.bottom - got.top, 0);
}

TEST_F(WindowCreation, CreateExOfAnUnknownClassFailsAndEndsTheObject) {
  ShapedWindow window;
  EXPECT_FALSE(window.createEx("No Such Class Anywhere", nullptr, "x", WS_POPUP, 0, nullptr, nullptr));
  EXPECT_EQ(window.handle, nullptr);
  EXPECT_EQ(window.finalMessages, 1);
}

// WM_CREATE answered -1 destroys the window, whose WM_NCDESTROY already ends
// the object once; the failure path then says so a second time.
TEST_F(WindowCreation, RefusedCreationEndsTheObjectTwice) {
  ShapedWindow window;
  window.refuseCreate = true;
  EXPECT_FALSE(window.create(nullptr));
  EXPECT_EQ(window.handle, nullptr);
  EXPECT_EQ(window.finalMessages, 2);
}

}  // namespace
