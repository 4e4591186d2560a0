# The two commands a newcomer needs, and the packages; see README.md.
.PHONY: run test deb package

# Builds the native program and starts it; ARGS are passed on as its command line.
run:
	@scripts/run-kelvane $(ARGS)

# Installs what is missing, builds every preset and runs every test.
test:
	@scripts/run-tests

# Builds the Debian package and the .tar.gz into build/packages, without Wine or MinGW.
deb:
	@scripts/make-packages deb

# The same, and the Windows zip where MinGW is installed (it says when it skipped the zip).
package:
	@scripts/make-packages
