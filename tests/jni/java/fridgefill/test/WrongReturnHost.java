// A host whose reward query answers an int where the game reads a boolean.
package fridgefill.test;

public final class WrongReturnHost {
  public int getReward() {
    return 1;
  }

  public int getAge() {
    return 12;
  }
}
